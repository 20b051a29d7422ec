#include "platform/rtl/ini_form_lookup.h"

#include <gtest/gtest.h>

namespace orvo::rtl {
namespace {

TEST(IniFormLookup, FindsTheFirstPresentNameSectionBySection) {
  TMemIniFile ini;
  ini.SetText(
      "[Produto001]\ncProd=1\nCPROD=repetido\nxProd=\n[ICMS001]\nCST=00\n; comentário\nvBC=10\n"
      "[Produto002]\ncProd=2\nDescrição=acento\n[Vazia001]\n; só comentário\n");
  IniFormLookup form(ini);
  struct Case {
    const char* section;
    IniFormLookup::Names names;
    const char* expected;  // nullptr: none present
  } cases[] = {
      {"Produto001", {"CPROD"}, "1"},            // letter case ignored, the first line of a name counts
      {"produto001", {"cProd"}, "1"},            // the section's name too
      {"Produto001", {"nada", "xProd"}, ""},     // the first name present wins, even empty
      {"Produto001", {"xProd", "cProd"}, ""},
      {"ICMS001", {"vBC"}, "10"},                // a comment does not end the keys
      {"Produto002", {"cProd"}, "2"},            // another section of a family already seen
      {"Produto001", {"cProd"}, "1"},            // back to the first
      {"Produto002", {"DESCRIÇÃO"}, nullptr},    // names of other letters equal none
      {"Produto003", {"cProd"}, nullptr},        // absent section of a present family
      {"Medicamento001001", {"cProdANVISA"}, nullptr},  // a family the form lacks
      {"Produto", {"cProd"}, nullptr},
  };
  for (const Case& c : cases) {
    const std::string* found = form.Find(c.section, c.names);
    if (c.expected == nullptr) {
      EXPECT_EQ(found, nullptr) << c.section;
    } else {
      ASSERT_NE(found, nullptr) << c.section;
      EXPECT_EQ(*found, c.expected) << c.section;
    }
  }
}

TEST(IniFormLookup, SectionExistsAsTheIniFileSaysWithoutLookingForAbsentFamilies) {
  TMemIniFile ini;
  ini.SetText("[Produto001]\ncProd=1\n[Vazia001]\n; só comentário\n[gIBSCBS001]\nvBC=1\n");
  IniFormLookup form(ini);
  for (const char* section : {"Produto001", "PRODUTO001", "gibscbs001"}) EXPECT_TRUE(form.SectionExists(section)) << section;
  for (const char* section : {"Vazia001", "Produto002", "Arma001001", "gIBSCBS"}) EXPECT_FALSE(form.SectionExists(section)) << section;
}

}  // namespace
}  // namespace orvo::rtl
