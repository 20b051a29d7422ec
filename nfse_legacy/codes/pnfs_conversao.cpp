// nfse_legacy/codes/pnfs_conversao.cpp — the conversions of the older component's coded fields,
// each a thin reading of its code table.
#include "nfse_legacy/codes/pnfs_conversao.h"

namespace orvo::nfse_legacy {

// Writing a value is an index into the tables kept in value order.
static_assert(kNaturezaOperacaoNFSe.Linhas().size() == no991 + 1 && kNaturezaOperacaoNFSe.EmOrdem());
static_assert(kRegimeEspecialNFSe.Linhas().size() == retOutros + 1 && kRegimeEspecialNFSe.EmOrdem());
static_assert(kExigibilidadeISSNFSe.Linhas().size() == exiISSFixo + 1 && kExigibilidadeISSNFSe.EmOrdem());
static_assert(kSituacaoTributariaNFSe.EmOrdem());

std::string StatusRPSNFSeParaTexto(TnfseStatusRPS t) { return kStatusRPSNFSe.Codigo(t); }
TnfseStatusRPS TextoParaStatusRPSNFSe(bool& ok, std::string_view s) { return kStatusRPSNFSe.Valor(ok, s); }

std::string NaturezaOperacaoNFSeParaTexto(TnfseNaturezaOperacao t) { return kNaturezaOperacaoNFSe.Codigo(t); }
TnfseNaturezaOperacao TextoParaNaturezaOperacaoNFSe(bool& ok, std::string_view s) {
  return kNaturezaOperacaoNFSe.Valor(ok, s);
}

std::string ExigibilidadeISSNFSeParaTexto(TnfseExigibilidadeISS t) { return kExigibilidadeISSNFSe.Codigo(t); }
TnfseExigibilidadeISS TextoParaExigibilidadeISSNFSe(bool& ok, std::string_view s) {
  return kExigibilidadeISSNFSe.Valor(ok, s);
}

std::string RegimeEspecialNFSeParaTexto(TnfseRegimeEspecialTributacao t) { return kRegimeEspecialNFSe.Codigo(t); }
TnfseRegimeEspecialTributacao TextoParaRegimeEspecialNFSe(bool& ok, std::string_view s) {
  return kRegimeEspecialNFSe.Valor(ok, s);
}

std::string SimNaoNFSeParaTexto(TnfseSimNao t) { return kSimNaoNFSe.Codigo(t); }
TnfseSimNao TextoParaSimNaoNFSe(bool& ok, std::string_view s) { return kSimNaoNFSe.Valor(ok, s); }
std::string SimNaoNFSeParaLetra(TnfseSimNao t) { return kSimNaoLetraNFSe.Codigo(t); }
TnfseSimNao LetraParaSimNaoNFSe(bool& ok, std::string_view s) { return kSimNaoLetraNFSe.Valor(ok, s); }

std::string TipoRPSNFSeParaTexto(TnfseTipoRPS t) { return kTipoRPSNFSe.Codigo(t); }
TnfseTipoRPS TextoParaTipoRPSNFSe(bool& ok, std::string_view s) { return kTipoRPSNFSe.Valor(ok, s); }

TnfseSituacaoLote TextoParaSituacaoLoteNFSe(bool& ok, std::string_view s) { return kSituacaoLoteNFSe.Valor(ok, s); }

std::string CondicaoPagamentoNFSeParaTexto(TnfseCondicaoPagamento t) { return kCondicaoPagamentoNFSe.Codigo(t); }
TnfseCondicaoPagamento TextoParaCondicaoPagamentoNFSe(bool& ok, std::string_view s) {
  return kCondicaoPagamentoNFSe.Valor(ok, s);
}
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

std::string TributacaoRPSNFSeParaLetra(TnfseTTributacaoRPS t) { return kTributacaoRPSNFSe.Codigo(t); }
TnfseTTributacaoRPS LetraParaTributacaoRPSNFSe(bool& ok, std::string_view s) {
  return kTributacaoRPSNFSe.Valor(ok, s);
}

std::string OperacaoNFSeParaLetra(TOperacao t) { return kOperacaoNFSe.Codigo(t); }
TOperacao LetraParaOperacaoNFSe(bool& ok, std::string_view s) { return kOperacaoNFSe.Valor(ok, s); }

std::string TributacaoNFSeParaLetra(TTributacao t) { return kTributacaoNFSe.Codigo(t); }
TTributacao LetraParaTributacaoNFSe(bool& ok, std::string_view s) { return kTributacaoNFSe.Valor(ok, s); }

std::string UnidadeNFSeParaTexto(TUnidade t) { return kUnidadeNFSe.Codigo(t); }
TUnidade TextoParaUnidadeNFSe(bool& ok, std::string_view s) { return kUnidadeNFSe.Valor(ok, s); }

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
