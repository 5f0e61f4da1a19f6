/*
 * Checks the field defaults of the attribute types, what their constructors set, and how the
 * generic parameter list tells an unset value from an empty one, all on plain objects.
 */
#include <gtest/gtest.h>

#include "callbackmanager/CBClassAttribute.h"
#include "callbackmanager/CBMethodAttribute.h"
#include "callbackmanager/GenerateAttribute.h"

using vexa::CBClassAttribute;

TEST(CBClassAttribute, DefaultsAndTheSharedDefaultInstance) {
  const CBClassAttribute made;
  EXPECT_FALSE(made.IsDefault);
  EXPECT_FALSE(made.UsedOnlyAsCallback);
  EXPECT_FALSE(made.GenerateTypeSpecificFreeMethod);
  EXPECT_EQ(made.DisableMethodOrder, (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_EQ(made.DestroyMethodOrder, (std::vector<uint8_t>{12, 11, 10}));

  const CBClassAttribute& shared = CBClassAttribute::Default();
  EXPECT_TRUE(shared.IsDefault);
  // Comparing addresses proves that repeated calls hand out one object; equal field values would
  // not show that.
  EXPECT_EQ(&shared, &CBClassAttribute::Default());
}

TEST(CBClassAttribute, GenericTypeParamsFallBackToTAndW) {
  CBClassAttribute attribute;
  EXPECT_EQ(attribute.GetGenericTypeParams(), (std::vector<std::string>{"T", "W"}));
  attribute.GenericTypeParams = std::vector<std::string>{"K"};
  // A list that has been set replaces the fallback whole: K alone comes back, not K added to T and
  // W.
  EXPECT_EQ(attribute.GetGenericTypeParams(), (std::vector<std::string>{"K"}));
  attribute.GenericTypeParams = std::vector<std::string>{};
  EXPECT_TRUE(attribute.GetGenericTypeParams().empty());  // set but empty is not unset
}

TEST(CBMarkers, ConstructorsSetTheirFields) {
  EXPECT_TRUE(vexa::CBMethodAttribute().CreateToken);
  EXPECT_FALSE(vexa::CBMethodAttribute(false).CreateToken);
  EXPECT_EQ(vexa::GenerateAttribute(4).Order, 4);
}
