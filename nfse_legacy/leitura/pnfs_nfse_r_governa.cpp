// The Governa readers: the RPS reply ("LoteRps" with its "Rps") and the NFS-e ("Nfse" with flat
// tags and its "ItemNfse" list), amounts written with the program's decimal separator.
#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_conversoes.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group.
struct TCamposGoverna {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency Moeda(const char* tag) const { return leitura::TextoParaMoedaLeitura(Str(tag)); }
  double Float(const char* tag) const { return leitura::TextoParaFloatLeitura(Str(tag)); }
};

}  // namespace

bool TNFSeR::LerRpsLayoutGoverna() {
  dfe::TLeitor& l = Leitor;
  const TCamposGoverna c{l};
  if (l.rExtrai(1, "LoteRps").empty()) return false;
  NFSe.Prestador.InscricaoMunicipal = c.Str("CodCadBic");
  NFSe.Prestador.ChaveAcesso = c.Str("ChvAcs");
  if (l.rExtrai(2, "Rps").empty()) return false;
  NFSe.dhRecebimento = leitura::HojeLeitura();
  NFSe.CodigoVerificacao = c.Str("CodVer");
  NFSe.IdentificacaoRps.Numero = c.Str("NumRps");
  return true;
}

bool TNFSeR::LerNfseLayoutGoverna() {
  dfe::TLeitor& l = Leitor;
  const TCamposGoverna c{l};
  NFSe.dhRecebimento = leitura::HojeLeitura();

  // The query reply's group, made current by the frame; without it these are emptied.
  NFSe.Prestador.InscricaoMunicipal = c.Str("CodCadBic");
  NFSe.Prestador.ChaveAcesso = c.Str("ChvAcs");
  NFSe.Numero = c.Str("NumNot");
  NFSe.IdentificacaoRps.Numero = c.Str("NumRps");
  NFSe.CodigoVerificacao = c.Str("CodVer");

  if (l.rExtrai(1, "Nfse").empty()) return true;
  TDadosPrestador& p = NFSe.PrestadorServico;
  TDadosTomador& t = NFSe.Tomador;
  TValores& v = NFSe.Servico.Valores;
  NFSe.Numero = c.Str("NumNot");
  NFSe.IdentificacaoRps.Numero = c.Str("NumRps");
  NFSe.CodigoVerificacao = c.Str("CodVer");
  p.RazaoSocial = c.Str("RzSocialPr");
  p.IdentificacaoPrestador.Cnpj = c.Str("CNPJPr");
  p.IdentificacaoPrestador.InscricaoEstadual = c.Str("IEPr");
  p.IdentificacaoPrestador.InscricaoMunicipal = c.Str("CodCadBic");
  p.Endereco.Endereco = c.Str("EndLogradouroPr");
  p.Endereco.Numero = c.Str("EndNumeroPr");
  p.Endereco.Bairro = c.Str("EndBairroPr");
  p.Endereco.Complemento = c.Str("EndComplPr");
  p.Endereco.xMunicipio = c.Str("EndCidadePr");
  p.Endereco.CEP = c.Str("EndCEPPr");
  p.Endereco.UF = c.Str("EndUFPr");
  v.ValorServicos = c.Moeda("VlrUnt");
  v.ValorPis = c.Moeda("VlrPIS");
  v.ValorCofins = c.Moeda("VlrCofins");
  v.ValorInss = c.Moeda("VlrINSS");
  v.ValorIr = c.Moeda("VlrIR");
  NFSe.DataEmissao = leitura::DataDaLeitura(l, tcDat, "DtemiNfse");
  t.RazaoSocial = c.Str("NomTmd");
  t.IdentificacaoTomador.CpfCnpj = c.Str("NumDocTmd");
  NFSe.TipoRecolhimento = c.Str("TipRec");
  t.IdentificacaoTomador.InscricaoEstadual = c.Str("InscricaoEstadual");
  NFSe.OutrasInformacoes = c.Str("Obs");
  t.Endereco.Endereco = c.Str("DesEndTmd");
  t.Endereco.Bairro = c.Str("NomBaiTmd");
  t.Endereco.xMunicipio = c.Str("NomCidTmd");
  t.Endereco.UF = c.Str("CodEstTmd");
  t.Endereco.CEP = c.Str("CEPTmd");
  NFSe.Competencia = c.Str("DtemiNfse");
  NFSe.Servico.CodigoCnae = c.Str("CodAti");
  NFSe.Servico.Discriminacao = c.Str("DesSvc");
  NFSe.Servico.Descricao = c.Str("DescricaoServ");

  for (int i = 1; !l.rExtrai(1, "ItemNfse", "", i).empty(); ++i) {
    TItemServicoCollectionItem& item = *NFSe.Servico.ItemServico.New();
    item.Descricao = c.Str("DesSvc");
    const double quantidade = c.Float("QdeSvc");
    const double unitario = c.Float("VlrUnt");
    item.Quantidade = quantidade;
    item.ValorUnitario = unitario;
    item.ValorTotal = unitario * quantidade;
  }
  // Added to what the note held: the items' totals.
  for (int i = 0; i < NFSe.Servico.ItemServico.Count(); ++i) v.ValorLiquidoNfse += NFSe.Servico.ItemServico[i]->ValorTotal;
  return true;
}

}  // namespace orvo::nfse_legacy
