// nfse_legacy/codes/pnfs_servicos.cpp — the table of the web-service operations of the older
// NFS-e component and the note's long identifier.
#include "nfse_legacy/codes/pnfs_servicos.h"

#include <array>
#include <cstddef>

#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "foundation/util_math.h"

namespace orvo::nfse_legacy {

namespace {

// One operation: its service name, its message schema and its caption.
struct LinhaServicoNFSe {
  TLayOutNFSe layout;
  std::string_view servico;
  TSchemaNFSe schema;
  std::string_view descricao;
};

// Every operation with a service, in enumeration order; LayNfseConsultaURL has no row.
constexpr std::array<LinhaServicoNFSe, 11> kServicosNFSe = {{
    {LayNfseRecepcaoLote, "NfseRecepcaoLote", schNFSe, "Enviar Lote"},
    {LayNfseConsultaLote, "NfseConsultaLote", schConsNFSe, "Consultar Lote"},
    {LayNfseConsultaNfseRps, "NfseConsultaNfseRps", schConsNFSe, "Consultar NFS-e por RPS"},
    {LayNfseConsultaSitLoteRps, "NfseConsultaSitLoteRps", schConsNFSe, "Consultar Situação do Lote"},
    {LayNfseConsultaNfse, "NfseConsultaNfse", schConsNFSe, "Consultar NFS-e"},
    {LayNfseCancelaNfse, "NfseCancelaNfse", schCancNFSe, "Cancelar NFS-e"},
    {LayNfseGerar, "NfseGerar", schNFSe, "Gerar"},
    {LayNfseRecepcaoLoteSincrono, "NfseRecepcaoLoteSincrono", schNFSe, "Enviar Lote - Síncrono"},
    {LayNfseSubstituiNfse, "NfseSubstituiNfse", schSubNFSe, "Substituir NFS-e"},
    {LayNfseAbrirSessao, "NfseAbrirSessao", schAbrirSessao, "Abrir Sessão"},
    {LayNfseFecharSessao, "NfseFecharSessao", schFecharSessao, "Fechar Sessão"},
}};

constexpr bool servicos_nfse_em_ordem() {
  for (std::size_t i = 0; i < kServicosNFSe.size(); ++i)
    if (static_cast<std::size_t>(kServicosNFSe[i].layout) != i) return false;
  return true;
}
static_assert(servicos_nfse_em_ordem(), "row i of the service table must hold the operation of ordinal i");

// Service names and captions as a code table of the operations, read both ways by the shared
// code-table rules.
constexpr dfe::TTabelaCodigos<TLayOutNFSe, kServicosNFSe.size()> tabela_servicos_nfse() {
  dfe::TLinhaCodigo<TLayOutNFSe> linhas[kServicosNFSe.size()]{};
  for (std::size_t i = 0; i < kServicosNFSe.size(); ++i)
    linhas[i] = {kServicosNFSe[i].layout, kServicosNFSe[i].servico, kServicosNFSe[i].descricao};
  return dfe::TTabelaCodigos<TLayOutNFSe, kServicosNFSe.size()>("TLayOutNFSe", linhas);
}
constexpr auto kTabelaServicosNFSe = dfe::TabelaCompacta([] { return tabela_servicos_nfse(); });

// A schema's name is its identifier without the "sch".
constexpr auto kNomesSchemasNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TSchemaNFSe>("TSchemaNFSe", {
    {schErro, "Erro"},
    {schNFSe, "NFSe"},
    {schConsNFSe, "ConsNFSe"},
    {schCancNFSe, "CancNFSe"},
    {schSubNFSe, "SubNFSe"},
    {schAbrirSessao, "AbrirSessao"},
    {schFecharSessao, "FecharSessao"},
}); });

}  // namespace

std::string LayOutNFSeParaServico(TLayOutNFSe layout) { return kTabelaServicosNFSe.Codigo(layout); }

TLayOutNFSe ServicoParaLayOutNFSe(bool& ok, std::string_view servico) { return kTabelaServicosNFSe.Valor(ok, servico); }

TSchemaNFSe LayOutNFSeParaSchema(TLayOutNFSe layout) {
  const auto i = static_cast<std::size_t>(layout);
  return i < kServicosNFSe.size() ? kServicosNFSe[i].schema : schErro;
}

std::string SchemaNFSeParaTexto(TSchemaNFSe schema) { return kNomesSchemasNFSe.Codigo(schema); }

std::string LayOutNFSeParaDescricao(TLayOutNFSe layout) { return kTabelaServicosNFSe.Descricao(layout); }

std::string ComporNumIDNFSe(int32_t primeiro, std::string_view texto, int32_t segundo, rtl::TDateTime data,
                            int64_t numero) {
  std::string id = foundation::NumeroComZeros(primeiro, 2);
  id += rtl::FormatDateTime("yymm", data);
  id += texto;
  id += foundation::NumeroComZeros(segundo, 2);
  id += foundation::NumeroComZeros(numero, 15);
  return id;
}

}  // namespace orvo::nfse_legacy
