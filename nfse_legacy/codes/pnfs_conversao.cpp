// nfse_legacy/codes/pnfs_conversao.cpp — the conversions of the older component's coded fields,
// each a thin reading of its code table.
#include "nfse_legacy/codes/pnfs_conversao.h"

namespace orvo::nfse_legacy {

// Writing a value is an index into the tables kept in value order.
static_assert(kNaturezaOperacaoNFSe.Linhas().size() == no991 + 1 && kNaturezaOperacaoNFSe.EmOrdem());
static_assert(kRegimeEspecialNFSe.Linhas().size() == retOutros + 1 && kRegimeEspecialNFSe.EmOrdem());
static_assert(kExigibilidadeISSNFSe.Linhas().size() == exiISSFixo + 1 && kExigibilidadeISSNFSe.EmOrdem());
static_assert(kSituacaoTributariaNFSe.EmOrdem());

// The converters of the enumerations, each a line over its table: the code, the lenient reading.
ORVO_CONVERSAO_LENIENTE(kStatusRPSNFSe, StatusRPSNFSeParaTexto, TextoParaStatusRPSNFSe)

ORVO_CONVERSAO_LENIENTE(kNaturezaOperacaoNFSe, NaturezaOperacaoNFSeParaTexto, TextoParaNaturezaOperacaoNFSe)

ORVO_CONVERSAO_LENIENTE(kExigibilidadeISSNFSe, ExigibilidadeISSNFSeParaTexto, TextoParaExigibilidadeISSNFSe)

ORVO_CONVERSAO_LENIENTE(kRegimeEspecialNFSe, RegimeEspecialNFSeParaTexto, TextoParaRegimeEspecialNFSe)

ORVO_CONVERSAO_LENIENTE(kSimNaoNFSe, SimNaoNFSeParaTexto, TextoParaSimNaoNFSe)
ORVO_CONVERSAO_LENIENTE(kSimNaoLetraNFSe, SimNaoNFSeParaLetra, LetraParaSimNaoNFSe)

ORVO_CONVERSAO_LENIENTE(kTipoRPSNFSe, TipoRPSNFSeParaTexto, TextoParaTipoRPSNFSe)

TnfseSituacaoLote TextoParaSituacaoLoteNFSe(bool& ok, std::string_view s) { return kSituacaoLoteNFSe.Valor(ok, s); }

ORVO_CONVERSAO_LENIENTE(kCondicaoPagamentoNFSe, CondicaoPagamentoNFSeParaTexto, TextoParaCondicaoPagamentoNFSe)
std::string CondicaoPagamentoNFSeParaCodigo(TnfseCondicaoPagamento t) {
  return kCondicaoPagamentoNumeroNFSe.Codigo(t);
}

std::string SituacaoTributariaNFSeParaTexto(TnfseSituacaoTributaria t, TnfseProvedor provedor) {
  if (provedor == proAdm) return kSituacaoTributariaAdmEscritaNFSe.Codigo(t);
  return kSituacaoTributariaNFSe.Codigo(t);
}

TnfseSituacaoTributaria TextoParaSituacaoTributariaNFSe(bool& ok, std::string_view s, TnfseProvedor provedor) {
  switch (provedor) {
    case proCenti: return kSituacaoTributariaCentiLeituraNFSe.Valor(ok, s);
    case proAdm: return kSituacaoTributariaAdmLeituraNFSe.Valor(ok, s);
    default: return kSituacaoTributariaNFSe.Valor(ok, s);
  }
}

std::string ResponsavelRetencaoNFSeParaTexto(TnfseResponsavelRetencao t) {
  return kResponsavelRetencaoNFSe.Codigo(t);
}
TnfseResponsavelRetencao TextoParaResponsavelRetencaoNFSe(bool& ok, std::string_view s) {
  return kResponsavelRetencaoLeituraNFSe.Valor(ok, s);
}

std::string TipoEmissaoNFSeParaLetra(TnfseTEmissao t) { return kTipoEmissaoNFSe.Codigo(t); }
std::string EmpreitadaGlobalNFSeParaTexto(TnfseTEmpreitadaGlobal t) { return kEmpreitadaGlobalNFSe.Codigo(t); }
std::string FreteNFSeParaTexto(TnfseFrete t) { return kFreteNFSe.Codigo(t); }
std::string CanhotoNFSeParaTexto(TnfseCanhoto t) { return kCanhotoNFSe.Codigo(t); }
std::string RegRecNFSeParaCodigo(TnfseRegRec t) { return kRegRecNFSe.Codigo(t); }
std::string FrmRecNFSeParaCodigo(TnfseFrmRec t) { return kFrmRecNFSe.Codigo(t); }

ORVO_CONVERSAO_LENIENTE(kTributacaoRPSNFSe, TributacaoRPSNFSeParaLetra, LetraParaTributacaoRPSNFSe)

ORVO_CONVERSAO_LENIENTE(kOperacaoNFSe, OperacaoNFSeParaLetra, LetraParaOperacaoNFSe)

ORVO_CONVERSAO_LENIENTE(kTributacaoNFSe, TributacaoNFSeParaLetra, LetraParaTributacaoNFSe)

ORVO_CONVERSAO_LENIENTE(kUnidadeNFSe, UnidadeNFSeParaTexto, TextoParaUnidadeNFSe)

std::string NaturezaOperacaoNFSeParaDescricao(TnfseNaturezaOperacao t, TnfseProvedor provedor) {
  for (const TNaturezaDescricaoProvedor& linha : kNaturezaDescricaoPorProvedor)
    if (linha.provedor == provedor && linha.valor == t) return std::string(linha.descricao);
  return kNaturezaOperacaoNFSe.Descricao(t);
}

std::string RegimeEspecialNFSeParaDescricao(TnfseRegimeEspecialTributacao t) {
  return kRegimeEspecialNFSe.Descricao(t);
}

std::string SituacaoTributariaNFSeParaDescricao(TnfseSituacaoTributaria t) {
  return kSituacaoTributariaNFSe.Descricao(t);
}

std::string SimNaoNFSeParaDescricao(TnfseSimNao t) { return kSimNaoNFSe.Descricao(t); }

}  // namespace orvo::nfse_legacy
