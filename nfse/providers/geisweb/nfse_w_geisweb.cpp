// nfse/providers/geisweb/nfse_w_geisweb.cpp — GeisWeb's RPS document, layouts 1.00 and 1.01.
#include "nfse/providers/geisweb/nfse_w_geisweb.h"

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

const char* CodigoTipoLancamentoGeisWeb(TTipoLancamento t) {
  switch (t) {
    case TTipoLancamento::tlDevidoNoMunicTomador: return "T";
    case TTipoLancamento::tlSimplesNacional: return "P";
    case TTipoLancamento::tlIsentoImune: return "R";
    case TTipoLancamento::tlCancelado: return "C";
    default: return "N";
  }
}

const char* CodigoNaoNifGeisWeb(TNaoNIF t) {
  switch (t) {
    case TNaoNIF::tnnDispensado: return "1";
    case TNaoNIF::tnnNaoExigencia: return "2";
    default: return "0";
  }
}

}  // namespace

bool TNFSeW_GeisWeb::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  const TNFSe& n = *NFSe;
  TNode raiz = NovoElemento("Rps");
  raiz->SetNamespace(Owner().ConfigMsgDados().XmlRps.xmlns);
  dfe::TOrvoXmlNode* rps = raiz.get();
  Document().SetRoot(std::move(raiz));

  rps->AppendChild(GravarIdentificacaoRps());
  rps->AppendChild(GerarCampo(tcDatVcto, "#2", "DataEmissao", 1, 10, 1, rtl::VarFromDateTime(n.DataEmissao), ""));
  rps->AppendChild(GravarServico());
  rps->AppendChild(GravarPrestadorServico());
  rps->AppendChild(GravarTomadorServico());
  rps->AppendChild(GravarOrgaoGerador());
  rps->AppendChild(GravarOutrosImpostos());
  if (Reforma()) {
    rps->AppendChild(GerarCampo(tcStr, "#8", "NCM", 1, 10, 1, n.Servico.CodigoNCM, ""));
    rps->AppendChild(GerarCampo(tcStr, "#9", "NBS", 1, 10, 1, n.Servico.CodigoNBS, ""));
    rps->AppendChild(GerarCampo(tcStr, "#10", "CodigoNacional", 6, 6, 1, n.Servico.CodigoServicoNacional, ""));
    if (n.IBSCBS.valores.trib.gIBSCBS.CST != dfe::TCSTIBSCBS::cstNenhum) rps->AppendChild(GravarIBSCBSGeisWeb());
  }
  return true;
}

TNFSeWClass::TNode TNFSeW_GeisWeb::GravarIdentificacaoRps() {
  TNode no = NovoElemento("IdentificacaoRps");
  no->AppendChild(GerarCampo(tcInt, "#1", "NumeroRps", 1, 8, 1, NFSe->IdentificacaoRps.Numero, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_GeisWeb::GravarServico() {
  const TDadosServico& s = NFSe->Servico;
  TNode no = NovoElemento("Servico");
  no->AppendChild(GravarValores());
  no->AppendChild(GerarCampo(tcStr, "#1", "CodigoServico", 1, 4, 1, foundation::FiltrarDigitos(s.ItemListaServico), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "TipoLancamento", 1, 1, 1, CodigoTipoLancamentoGeisWeb(s.TipoLancamento), ""));
  std::string descricao = s.Discriminacao;
  if (!Opcoes().QuebraLinha.empty())
    descricao = foundation::SubstituirTextoRapido(descricao, Opcoes().QuebraLinha, Owner().ConfigGeral().QuebradeLinha);
  no->AppendChild(GerarCampo(tcStr, "#1", "Discriminacao", 1, 1500, 1, descricao, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "MunicipioPrestacaoServico", 1, 100, 1, s.MunicipioPrestacaoServico, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_GeisWeb::GravarValores() {
  const TValores& v = NFSe->Servico.Valores;
  TNode no = NovoElemento("Valores");
  no->AppendChild(GerarCampo(tcDe2, "#1", "ValorServicos", 1, 13, 1, v.ValorServicos, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "BaseCalculo", 1, 13, 1, v.BaseCalculo, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "Aliquota", 1, 13, 1, v.Aliquota, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_GeisWeb::GravarPrestadorServico() {
  const TDadosPrestador& p = NFSe->Prestador;
  TNode no = NovoElemento("PrestadorServico");
  TNode id = NovoElemento("IdentificacaoPrestador");
  id->AppendChild(GerarCampo(tcStr, "#1", "CnpjCpf", 1, 14, 1,
                             foundation::FiltrarDigitos(p.IdentificacaoPrestador.CpfCnpj), ""));
  id->AppendChild(GerarCampo(tcStr, "#1", "InscricaoMunicipal", 1, 16, 1, p.IdentificacaoPrestador.InscricaoMunicipal, ""));
  id->AppendChild(GerarCampo(tcStr, "#1", "Regime", 1, 1, 1,
                             Owner().RegimeEspecialTributacaoToStr(NFSe->RegimeEspecialTributacao), ""));
  no->AppendChild(std::move(id));
  return no;
}

TNFSeWClass::TNode TNFSeW_GeisWeb::GravarTomadorServico() {
  const TDadosTomador& t = NFSe->Tomador;
  TNode no = NovoElemento("TomadorServico");
  TNode id = NovoElemento("IdentificacaoTomador");
  id->AppendChild(GerarCampo(tcStr, "#1", "CnpjCpf", 1, 14, 1,
                             foundation::FiltrarDigitos(t.IdentificacaoTomador.CpfCnpj), ""));
  if (Reforma()) {
    id->AppendChild(GerarCampo(tcStr, "#1", "NIF", 1, 40, 0, t.IdentificacaoTomador.Nif, ""));
    if (t.IdentificacaoTomador.cNaoNIF != TNaoNIF::tnnNaoInformado)
      id->AppendChild(GerarCampo(tcStr, "#1", "NaoNIF", 1, 1, 0, CodigoNaoNifGeisWeb(t.IdentificacaoTomador.cNaoNIF), ""));
  }
  no->AppendChild(std::move(id));
  no->AppendChild(GerarCampo(tcStr, "#1", "RazaoSocial", 1, 100, 1, t.RazaoSocial, ""));
  no->AppendChild(GravarEndereco());
  return no;
}

TNFSeWClass::TNode TNFSeW_GeisWeb::GravarEndereco() {
  const TDadosTomador& t = NFSe->Tomador;
  const TEndereco& e = t.Endereco;
  TNode no = NovoElemento("Endereco");
  no->AppendChild(GerarCampo(tcStr, "#1", "Rua", 1, 60, 1, e.Endereco, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Numero", 1, 10, 1, e.Numero, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Bairro", 1, 50, 1, e.Bairro, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Cidade", 1, 40, 1, e.CodigoMunicipio, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Estado", 1, 2, 1, e.UF, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Cep", 1, 11, 1, e.CEP, ""));
  if (Reforma()) {
    no->AppendChild(GerarCampo(tcStr, "#1", "Pais", 1, 11, 0, e.xPais, ""));
    no->AppendChild(GerarCampo(tcStr, "#1", "ProvReg", 1, 11, 0, ".", ""));
  }
  no->AppendChild(GerarCampo(tcStr, "#1", "Telefone", 1, 11, 0, t.Contato.Telefone, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Email", 1, 100, 0, t.Contato.Email, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_GeisWeb::GravarOrgaoGerador() {
  const TEndereco& e = NFSe->Prestador.Endereco;
  TNode no = NovoElemento("OrgaoGerador");
  no->AppendChild(GerarCampo(tcStr, "#1", "CodigoMunicipio", 1, 10, 1, e.CodigoMunicipio, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Uf", 1, 2, 1, e.UF, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_GeisWeb::GravarOutrosImpostos() {
  const TValores& v = NFSe->Servico.Valores;
  TNode no = NovoElemento("OutrosImpostos");
  no->AppendChild(GerarCampo(tcDe2, "#1", "Pis", 1, 13, 1, v.ValorPis, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "Cofins", 1, 13, 1, v.ValorCofins, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "Csll", 1, 13, 1, v.ValorCsll, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "Irrf", 1, 13, 1, v.ValorIr, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "Inss", 1, 13, 1, v.ValorInss, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_GeisWeb::GravarIBSCBSGeisWeb() {
  const TgIBSCBS& g = NFSe->IBSCBS.valores.trib.gIBSCBS;
  const TtotCIBS& tot = NFSe->infNFSe.IBSCBS.totCIBS;
  TNode gIBSCBS = NovoElemento("gIBSCBS");
  gIBSCBS->AppendChild(GerarCampo(tcStr, "#1", "cClassTrib", 6, 6, 1, g.cClassTrib, ""));
  gIBSCBS->AppendChild(GerarCampo(tcDe2, "#1", "Ibs", 1, 15, 1, tot.gIBS.vIBSTot, ""));
  gIBSCBS->AppendChild(GerarCampo(tcDe2, "#1", "Cbs", 1, 15, 1, tot.gCBS.vCBS, ""));
  TNode regular = NovoElemento("gTribRegular");
  regular->AppendChild(GerarCampo(tcStr, "#1", "cClassTribReg", 6, 6, 1, g.gTribRegular.cClassTribReg, ""));
  gIBSCBS->AppendChild(std::move(regular));
  TNode trib = NovoElemento("trib");
  trib->AppendChild(std::move(gIBSCBS));
  TNode valores = NovoElemento("valores");
  valores->AppendChild(std::move(trib));
  TNode grupo = NovoElemento(TagIBSCBS);
  grupo->AppendChild(std::move(valores));
  return grupo;
}

}  // namespace orvo::nfse
