target_sources(eng PRIVATE
  text/Utf.cpp
  text/NumberText.cpp
  text/Culture.cpp
  text/Format.cpp
  text/CaseMap.cpp
  text/Strings.cpp
  text/NumberParse.cpp
  text/Xml.cpp
)
