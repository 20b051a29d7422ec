// nfse_legacy/codes/pnfs_servicos_test.cpp — the operations' service names, schemas and captions,
// and the note's long identifier.
#include "nfse_legacy/codes/pnfs_servicos.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

struct OperacaoServicoNFSe {
  TLayOutNFSe layout;
  const char* servico;
  TSchemaNFSe schema;
  const char* schema_nome;
  const char* descricao;
};

constexpr OperacaoServicoNFSe kOperacoesServicoNFSe[] = {
    {LayNfseRecepcaoLote, "NfseRecepcaoLote", schNFSe, "NFSe", "Enviar Lote"},
    {LayNfseConsultaLote, "NfseConsultaLote", schConsNFSe, "ConsNFSe", "Consultar Lote"},
    {LayNfseConsultaNfseRps, "NfseConsultaNfseRps", schConsNFSe, "ConsNFSe", "Consultar NFS-e por RPS"},
    {LayNfseConsultaSitLoteRps, "NfseConsultaSitLoteRps", schConsNFSe, "ConsNFSe", "Consultar Situação do Lote"},
    {LayNfseConsultaNfse, "NfseConsultaNfse", schConsNFSe, "ConsNFSe", "Consultar NFS-e"},
    {LayNfseCancelaNfse, "NfseCancelaNfse", schCancNFSe, "CancNFSe", "Cancelar NFS-e"},
    {LayNfseGerar, "NfseGerar", schNFSe, "NFSe", "Gerar"},
    {LayNfseRecepcaoLoteSincrono, "NfseRecepcaoLoteSincrono", schNFSe, "NFSe", "Enviar Lote - Síncrono"},
    {LayNfseSubstituiNfse, "NfseSubstituiNfse", schSubNFSe, "SubNFSe", "Substituir NFS-e"},
    {LayNfseAbrirSessao, "NfseAbrirSessao", schAbrirSessao, "AbrirSessao", "Abrir Sessão"},
    {LayNfseFecharSessao, "NfseFecharSessao", schFecharSessao, "FecharSessao", "Fechar Sessão"},
    {LayNfseConsultaURL, "", schErro, "Erro", ""},
};

// Each operation gives its service name, schema and caption, and its service name reads back as
// the operation; the schema name is what the component looks the schema file up by.
TEST(LayOutNFSeParaServico, EveryOperation) {
  for (const auto& o : kOperacoesServicoNFSe) {
    EXPECT_EQ(LayOutNFSeParaServico(o.layout), o.servico) << o.layout;
    EXPECT_EQ(LayOutNFSeParaSchema(o.layout), o.schema) << o.layout;
    EXPECT_EQ(SchemaNFSeParaTexto(LayOutNFSeParaSchema(o.layout)), o.schema_nome) << o.layout;
    EXPECT_EQ(LayOutNFSeParaDescricao(o.layout), o.descricao) << o.layout;
    if (*o.servico) {
      bool ok = false;
      EXPECT_EQ(ServicoParaLayOutNFSe(ok, o.servico), o.layout) << o.servico;
      EXPECT_TRUE(ok) << o.servico;
    }
  }
}

TEST(ServicoParaLayOutNFSe, NamesOfNoOperation) {
  struct Caso {
    const char* servico;
    TLayOutNFSe layout;
    bool ok;
  } casos[] = {
      {"NFSERECEPCAOLOTE", LayNfseRecepcaoLote, true},
      {"nfsecancelanfse", LayNfseCancelaNfse, true},
      {"Consulta", LayNfseRecepcaoLote, false},
      {"NfseConsultaURL", LayNfseRecepcaoLote, false},
      {"NfseGerar ", LayNfseRecepcaoLote, false},
      {"", LayNfseRecepcaoLote, false},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(ServicoParaLayOutNFSe(ok, c.servico), c.layout) << '"' << c.servico << '"';
    EXPECT_EQ(ok, c.ok) << '"' << c.servico << '"';
  }
}

// The schema file of a service: its service name, its operation, the operation's schema name.
TEST(SchemaNFSeParaTexto, SchemaOfAServiceName) {
  struct Caso {
    const char* servico;
    const char* schema;
  } casos[] = {
      {"NfseCancelaNfse", "CancNFSe"}, {"NfseSubstituiNfse", "SubNFSe"}, {"NfseGerar", "NFSe"},
      {"NfseRecepcaoLoteSincrono", "NFSe"}, {"NfseConsultaSitLoteRps", "ConsNFSe"},
  };
  for (const auto& c : casos) {
    bool ok = false;
    EXPECT_EQ(SchemaNFSeParaTexto(LayOutNFSeParaSchema(ServicoParaLayOutNFSe(ok, c.servico))), c.schema) << c.servico;
  }
}

TEST(ComporNumIDNFSe, FixedWidthParts) {
  const rtl::TDateTime novembro = rtl::EncodeDate(2023, 11, 2);
  struct Caso {
    int32_t primeiro;
    const char* texto;
    int32_t segundo;
    rtl::TDateTime data;
    int64_t numero;
    const char* id;
  } casos[] = {
      {41, "00112233000144", 56, novembro, 987, "4123110011223300014456000000000000987"},
      {5, "00112233000144", 56, novembro, 987, "0523110011223300014456000000000000987"},
      {5, "X", 7, rtl::EncodeDateTime(2009, 1, 31, 23, 59, 0, 0), 0, "050901X07000000000000000"},
      // a first number of three digits keeps its first two
      {415, "1", 56, novembro, 1, "412311156000000000000001"},
      // blanks of the text are kept
      {41, " 12 34 ", 56, novembro, 987, "412311 12 34 56000000000000987"},
      // a 16-digit last number loses its last digit
      {41, "", 56, novembro, 1234567890123456, "41231156123456789012345"},
      // a minus sign stays inside the padding
      {41, "", 56, novembro, -987, "4123115600000000000-987"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ComporNumIDNFSe(c.primeiro, c.texto, c.segundo, c.data, c.numero), c.id) << c.primeiro << " " << c.numero;
}

}  // namespace
}  // namespace orvo::nfse_legacy
