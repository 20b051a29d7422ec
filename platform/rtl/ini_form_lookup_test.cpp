#include "platform/rtl/ini_form_lookup.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo::rtl {
namespace {

// A look-up and what it must give.
struct Case {
  const char* section;
  IniFormLookup::Names names;
  const char* expected;  // nullptr: none present
};

void ExpectValue(const std::string* found, const Case& c) {
  if (c.expected == nullptr) {
    EXPECT_EQ(found, nullptr) << c.section;
  } else {
    ASSERT_NE(found, nullptr) << c.section;
    EXPECT_EQ(*found, c.expected) << c.section;
  }
}

TEST(IniFormLookup, FindsTheFirstPresentNameSectionBySection) {
  TMemIniFile ini;
  ini.SetText(
      "[Produto001]\ncProd=1\nCPROD=repetido\nxProd=\n[ICMS001]\nCST=00\n; comentário\nvBC=10\n"
      "[Produto002]\ncProd=2\nDescrição=acento\n[Vazia001]\n; só comentário\n");
  IniFormLookup form(ini);
  const Case cases[] = {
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
  for (const Case& c : cases) ExpectValue(form.Find(c.section, c.names), c);
}

// A section's keys listed once find what a look-up by the section's name finds: in a section
// of more keys than are kept in place, for names that share length and end letters with a key
// of the section, and for a repeated key past the first ones.
TEST(IniFormLookup, KeysListedOnceFindAsTheLookUpByName) {
  std::string text = "[Grande]\n";
  for (int i = 1; i <= 20; ++i) text += "chave" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  text += "vBCa=base\nCHAVE18=repetida\n;chave19=comentario\nsem igual\n[Pequena]\nvBC=1\n";
  TMemIniFile ini;
  ini.SetText(text);
  IniFormLookup form(ini);
  const Case cases[] = {
      {"Grande", {"chave1"}, "1"},          {"Grande", {"Chave16"}, "16"},
      {"GRANDE", {"chave17"}, "17"},        {"Grande", {"nada", "CHAVE18"}, "18"},
      {"Grande", {"chave20"}, "20"},        {"Grande", {"vXCa", "vBCA"}, "base"},
      {"Grande", {"vxca"}, nullptr},        {"Grande", {"chave21", "sem igual"}, nullptr},
      {"Pequena", {"vbc", "chave1"}, "1"},  {"Falta", {"vBC"}, nullptr},
  };
  for (const Case& c : cases) {
    const std::string* by_name = form.Find(c.section, c.names);
    EXPECT_EQ(form.Keys(c.section).Find(c.names), by_name) << c.section;
    ExpectValue(by_name, c);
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
