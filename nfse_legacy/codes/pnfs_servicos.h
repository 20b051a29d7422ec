// nfse_legacy/codes/pnfs_servicos.h — the web-service operations of the older NFS-e component:
// each operation's service name, message schema and caption, and the long identifier of a note.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

// The web-service operations.
enum TLayOutNFSe {
  LayNfseRecepcaoLote, LayNfseConsultaLote, LayNfseConsultaNfseRps, LayNfseConsultaSitLoteRps,
  LayNfseConsultaNfse, LayNfseCancelaNfse, LayNfseGerar, LayNfseRecepcaoLoteSincrono,
  LayNfseSubstituiNfse, LayNfseAbrirSessao, LayNfseFecharSessao, LayNfseConsultaURL
};

// The schemas that validate the operations' messages.
enum TSchemaNFSe {
  schErro, schNFSe, schConsNFSe, schCancNFSe, schSubNFSe, schAbrirSessao, schFecharSessao
};

// The service name of the operation ("NfseRecepcaoLote"...); empty for LayNfseConsultaURL, which
// has no service of its own.
std::string LayOutNFSeParaServico(TLayOutNFSe layout);

// The operation of a service name, compared whole and without regard to letter case, with `ok`
// true; a name of no operation gives LayNfseRecepcaoLote with `ok` false.
TLayOutNFSe ServicoParaLayOutNFSe(bool& ok, std::string_view servico);

// The schema of the operation's message; schErro for LayNfseConsultaURL.
TSchemaNFSe LayOutNFSeParaSchema(TLayOutNFSe layout);

// The schema's name, by which its file is found: "Erro", "NFSe", "ConsNFSe", "CancNFSe",
// "SubNFSe", "AbrirSessao", "FecharSessao".
std::string SchemaNFSeParaTexto(TSchemaNFSe schema);

// The caption the result messages print after "Método........ : " ("Consultar Situação do Lote");
// empty for LayNfseConsultaURL.
std::string LayOutNFSeParaDescricao(TLayOutNFSe layout);

// The long identifier of a note: the first number in 2 digits, the date's two-digit year and
// month ("YYMM"), the text as given (blanks kept), the second number in 2 digits and the last
// number in 15 digits. Every number is left-filled with zeros to its width and a longer one is
// cut to its first digits, not refused: 123 as first number gives "12", a 16-digit last number
// loses its last digit; the identifier keeps its fixed width.
std::string ComporNumIDNFSe(int32_t primeiro, std::string_view texto, int32_t segundo, rtl::TDateTime data,
                            int64_t numero);

}  // namespace orvo::nfse_legacy
