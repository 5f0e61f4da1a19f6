list(APPEND ENG_TEST_SOURCES
  text/UtfTest.cpp
  text/NumberTextTest.cpp
  text/FormatTest.cpp
  text/CaseMapTest.cpp
  text/StringsTest.cpp
  text/NumberParseTest.cpp
  text/XmlTest.cpp
)
