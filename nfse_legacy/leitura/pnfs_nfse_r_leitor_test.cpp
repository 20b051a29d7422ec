// nfse_legacy/leitura/pnfs_nfse_r_leitor_test.cpp — the tag reader's rules that every older NFS-e
// layout reader relies on: which element a group or field search finds, how occurrences are
// counted, what a missing group leaves behind and how each field type reads its text.
#include <gtest/gtest.h>

#include <string>

#include "dfe/xml/qzd_leitor.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

namespace orvo::nfse_legacy {
namespace {

using dfe::TLeitor;
using enum dfe::TOrvoTipoCampo;
using rtl::EncodeDate;
using rtl::EncodeDateTime;

const char* kLeitorNotas =
    "<Lista><CompNfse><Nfse><InfNfse><Numero>1</Numero><Servico><Numero>S1</Numero></Servico></InfNfse></Nfse>"
    "</CompNfse><CompNfse><Nfse><InfNfse><Numero>2</Numero></InfNfse></Nfse></CompNfse>"
    "<CompNfse><Nfse><InfNfse><numero>3</numero></InfNfse></Nfse></CompNfse></Lista>";

TEST(LeitorDeTagsNFSe, GroupsAndOccurrences) {
  struct Caso {
    const char* tag;
    int item;
    std::string numero;  // "Numero" of the group found; "-" when no group
  };
  const Caso casos[] = {
      {"CompNfse", 1, "1"},  // the first element of the name: the outer "Numero", not the service's
      {"CompNfse", 2, "2"},
      {"CompNfse", 3, "3"},  // field names are compared without case
      {"CompNfse", 4, "-"},
      {"compnfse", 1, "-"},  // group names are compared with case
      {"Comp", 1, "-"},      // a name is a whole name
  };
  for (const Caso& caso : casos) {
    TLeitor l;
    l.Arquivo = kLeitorNotas;
    const std::string grupo = l.rExtrai(1, caso.tag, "", caso.item);
    EXPECT_EQ(grupo.empty(), caso.numero == "-") << caso.tag << " " << caso.item;
    EXPECT_EQ(l.Grupo, grupo);
    if (!grupo.empty()) {
      EXPECT_EQ(rtl::VarToStr(l.rCampo(tcStr, "Numero")), caso.numero) << caso.tag << " " << caso.item;
    }
  }
}

TEST(LeitorDeTagsNFSe, AMissingGroupEmptiesTheCurrentGroupAndKeepsItsLevel) {
  TLeitor l;
  l.Arquivo = kLeitorNotas;
  ASSERT_FALSE(l.rExtrai(1, "CompNfse", "", 1).empty());
  ASSERT_FALSE(l.rExtrai(2, "Servico").empty());
  // Inside the second note there is no "Servico": level 2 keeps the first note's.
  ASSERT_FALSE(l.rExtrai(1, "CompNfse", "", 2).empty());
  EXPECT_EQ(l.rExtrai(2, "Servico"), "");
  EXPECT_EQ(l.Grupo, "");
  EXPECT_EQ(rtl::VarToStr(l.rCampo(tcStr, "Numero")), "");
  EXPECT_EQ(l.rExtrai(3, "Numero"), "<Numero>S1</Numero>");
}

TEST(LeitorDeTagsNFSe, FieldTypes) {
  struct Caso {
    dfe::TOrvoTipoCampo tipo;
    std::string elemento;
    rtl::Variant esperado;
  };
  const Caso casos[] = {
      {tcStr, "<X>a &amp; b &#225; &lt;c&gt;</X>", std::string("a & b \xC3\xA1 <c>")},
      {tcStr, "<X Id=\"1\" a='2'> com atributos </X>", std::string("com atributos")},
      {tcStr, "<Y>1</Y>", std::string()},
      {tcInt, "<X>1.234</X>", 1234},
      {tcInt, "<X></X>", 0},
      {tcDe2, "<X>10.5</X>", 10.5},
      {tcDe2, "<X>10,5</X>", 10.5},
      {tcDe4, "<X>1.23456</X>", 1.23456},  // the decimals of the type are not applied on reading
      {tcDe2, "<X>abc</X>", 0.0},
      {tcDe2, "<X/>", 0.0},
      {tcDat, "<X>2022-08-01</X>", rtl::VarFromDateTime(EncodeDate(2022, 8, 1))},
      {tcDat, "<X>2022/08/01</X>", rtl::VarFromDateTime(EncodeDate(2022, 8, 1))},
      {tcDatHor, "<X>2022-08-01T10:20:30</X>", rtl::VarFromDateTime(EncodeDateTime(2022, 8, 1, 10, 20, 30, 0))},
      {tcDatHor, "<X>2022-08-01 10:20:30</X>", rtl::VarFromDateTime(EncodeDateTime(2022, 8, 1, 10, 20, 30, 0))},
      {tcDatHor, "<X>01/08/2022T10:20:30</X>", rtl::VarFromDateTime(EncodeDateTime(2022, 8, 1, 10, 20, 30, 0))},
      {tcDatHor, "<X>01/08/2022 10:20:30</X>", rtl::VarFromDateTime(EncodeDateTime(2022, 8, 1, 10, 20, 30, 0))},
      {tcDatVcto, "<X>01/08/2022</X>", rtl::VarFromDateTime(EncodeDate(2022, 8, 1))},
  };
  for (const Caso& caso : casos) {
    TLeitor l;
    l.Arquivo = l.Grupo = "<G>" + caso.elemento + "</G>";
    const rtl::Variant valor = l.rCampo(caso.tipo, "x");
    if (caso.tipo == tcStr) {
      EXPECT_EQ(rtl::VarToStr(valor), rtl::VarToStr(caso.esperado)) << caso.elemento;
    } else {
      EXPECT_DOUBLE_EQ(rtl::VarToDouble(valor), rtl::VarToDouble(caso.esperado)) << caso.elemento;
    }
  }
  // Empty dates are no date; a date without its time, or a month that is none, raises.
  TLeitor l;
  l.Grupo = "<G><V/><D>2022-08-01</D><M>2022-13-01</M></G>";
  EXPECT_EQ(rtl::VarToDouble(l.rCampo(tcDat, "V")), 0);
  EXPECT_EQ(rtl::VarToDouble(l.rCampo(tcDatHor, "V")), 0);
  EXPECT_THROW(l.rCampo(tcDatHor, "D"), rtl::EConvertError);
  EXPECT_THROW(l.rCampo(tcDat, "M"), rtl::EConvertError);
}

}  // namespace
}  // namespace orvo::nfse_legacy
