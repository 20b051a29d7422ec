// nfse/providers/equiplano/nfse_w_equiplano.cpp — Equiplano's RPS document.
#include "nfse/providers/equiplano/nfse_w_equiplano.h"

#include "dfe/dfe_conversao.h"
#include "foundation/util_strings.h"
#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// The number the digits of the text make (up to nine of them, the rest ignored); 0 without any.
int NumeroDosDigitosEquiplano(const std::string& ATexto) {
  const std::string d = foundation::FiltrarDigitos(ATexto).substr(0, 9);
  return d.empty() ? 0 : std::stoi(d);
}

}  // namespace

bool TNFSeW_Equiplano::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  IOrvoNFSeXProvider& p = Owner();

  TNode raiz = NovoElemento("rps");
  const std::string& ns = p.ConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao);
  n.InfID.ID = foundation::FiltrarDigitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;

  const auto anexar = [&](TNode filho) {
    if (filho) raiz->AppendChild(std::move(filho));
  };
  anexar(GerarCampo(tcInt, "#1", "nrRps", 1, 15, 1, NumeroDosDigitosEquiplano(n.IdentificacaoRps.Numero),
                    "Numero do RPS"));
  anexar(GerarCampo(tcStr, "#1", "nrEmissorRps", 1, 1, 1, n.IdentificacaoRps.Serie, "Serie do RPS"));
  anexar(GerarCampo(tcDatHor, "#1", "dtEmissaoRps", 19, 19, 1, rtl::VarFromDateTime(n.DataEmissao),
                    "Data e Hora de Emissão"));
  anexar(GerarCampo(tcStr, "#1", "stRps", 1, 1, 1, "1"));
  anexar(GerarCampo(tcStr, "#1", "tpTributacao", 1, 1, 1, NaturezaOperacaoParaStr(n.NaturezaOperacao)));
  anexar(GerarCampo(tcStr, "#1", "nrCidadeIbgeServico", 0, 7, 0, n.Servico.CodigoMunicipio));
  anexar(GerarCampo(tcStr, "#1", "isIssRetido", 1, 1, 1, p.SituacaoTributariaToStr(v.IssRetido)));
  if (!n.Tomador.IdentificacaoTomador.CpfCnpj.empty() && !n.Tomador.RazaoSocial.empty()) anexar(GravarTomador());
  anexar(GravarListaServicos());
  anexar(GerarCampo(tcDe2, "#1", "vlTotalRps", 1, 15, 1, v.ValorServicos));
  anexar(GerarCampo(tcDe2, "#1", "vlLiquidoRps", 1, 15, 1, v.ValorLiquidoNfse));
  anexar(GravarRetencoes());
  if (!rtl::Trim(n.IBSCBS.valores.trib.gIBSCBS.cClassTrib).empty()) anexar(GravarIbsCbs());
  if (v.DescontoIncondicionado > 0) anexar(GerarCampo(tcDe2, "#1", "vlDesconto", 1, 15, 1, v.DescontoIncondicionado));
  anexar(GerarCampo(tcStr, "#1", "dsImpostos", 1, 500, 0, v.dsImpostos));
  Document().SetRoot(std::move(raiz));
  return true;
}

TNFSeWClass::TNode TNFSeW_Equiplano::GravarTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  const TEndereco& e = t.Endereco;
  TNode no = NovoElemento("tomador");
  no->AppendChild(GravarDocumento());
  const auto campo = [&](const char* tag, int16_t min, int16_t max, int16_t ocorrencia, const std::string& valor) {
    if (TNode filho = GerarCampo(tcStr, "#1", tag, min, max, ocorrencia, valor)) no->AppendChild(std::move(filho));
  };
  campo("nmTomador", 1, 80, 1, t.RazaoSocial);
  campo("dsEmail", 1, 80, 0, t.Contato.Email);
  campo("nrInscricaoEstadual", 1, 20, 0, t.IdentificacaoTomador.InscricaoEstadual);
  campo("nrInscricaoMunicipal", 1, 20, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  campo("dsEndereco", 1, 40, 1, e.Endereco);
  campo("nrEndereco", 0, 10, 1, e.Numero);
  campo("dsComplemento", 0, 60, 1, e.Complemento);
  campo("nmBairro", 0, 25, 1, e.Bairro);
  campo("nrCidadeIbge", 0, 7, 1, e.CodigoMunicipio);
  campo("nmUf", 0, 2, 1, e.UF);
  campo("nmPais", 0, 40, 1, e.xPais);
  campo("nrCep", 0, 15, 1, foundation::FiltrarDigitos(e.CEP));
  campo("nrTelefone", 0, 20, 1, t.Contato.Telefone);
  return no;
}

TNFSeWClass::TNode TNFSeW_Equiplano::GravarDocumento() {
  const TIdentificacao& id = NFSe->Tomador.IdentificacaoTomador;
  const std::string documento = foundation::FiltrarDigitos(id.CpfCnpj);
  const std::string tipo = !rtl::Trim(id.DocEstrangeiro).empty() ? "3" : documento.size() == 14 ? "2" : "1";
  TNode no = NovoElemento("documento");
  no->AppendChild(GerarCampo(tcStr, "#1", "nrDocumento", 1, 14, 1, documento));
  no->AppendChild(GerarCampo(tcStr, "#1", "tpDocumento", 1, 1, 1, tipo));
  no->AppendChild(GerarCampo(tcStr, "#1", "dsDocumentoEstrangeiro", 0, 20, 1, id.DocEstrangeiro));
  return no;
}

void TNFSeW_Equiplano::SepararItemServico(const std::string& ACodigo, int& AItem, int& ASubItem) {
  const int n = NumeroDosDigitosEquiplano(ACodigo);
  const std::string s = std::to_string(n);
  if (n < 10) {
    // A single digit has no sub-item: the item alone, sub-item 0, and the user is told.
    AItem = n;
    ASubItem = 0;
    RegistrarAlerta("#1", "nrServicoSubItem", "Subitem do Serviço",
                    "Código de serviço sem subitem (" + ACodigo + "): subitem 0");
  } else if (n < 1000) {
    AItem = s[0] - '0';
    ASubItem = std::stoi(s.substr(1, 2));
  } else {
    AItem = std::stoi(s.substr(0, 2));
    ASubItem = std::stoi(s.substr(2, 2));
  }
}

TNFSeWClass::TNode TNFSeW_Equiplano::GravarListaServicos() {
  TNode no = NovoElemento("listaServicos");
  const int itens = NFSe->Servico.ItemServico.Count();
  if (itens < 2) {
    no->AppendChild(GravarServico(-1));
  } else {
    for (int i = 0; i < itens; ++i) no->AppendChild(GravarServico(i));
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_Equiplano::GravarServico(int AIndice) {
  const TDadosServico& s = NFSe->Servico;
  const TValores& v = s.Valores;
  const TItemServicoCollectionItem* item = AIndice >= 0 ? s.ItemServico.Items(AIndice) : nullptr;
  TNode no = NovoElemento("servico");
  const auto anexar = [&](TNode filho) {
    if (filho) no->AppendChild(std::move(filho));
  };
  if (!rtl::Trim(s.CodigoServicoNacional).empty()) {
    anexar(GerarCampo(tcStr, "#", "nrServico", 1, 12, 0, s.CodigoServicoNacional));
    anexar(GerarCampo(tcStr, "#", "cdNbs", 1, 9, 0, s.CodigoNBS));
  } else {
    int numero = 0, subitem = 0;
    SepararItemServico(item && !item->CodServ.empty() ? item->CodServ : s.ItemListaServico, numero, subitem);
    anexar(GerarCampo(tcInt, "#1", "nrServicoItem", 1, 2, 1, numero));
    anexar(GerarCampo(tcInt, "#1", "nrServicoSubItem", 1, 2, 1, subitem));
  }
  anexar(GerarCampo(tcDe2, "#1", "vlServico", 1, 15, 1, item ? item->ValorUnitario : v.ValorServicos));
  anexar(GerarCampo(tcDe2, "#1", "vlAliquota", 1, 2, 1, item ? item->Aliquota : v.Aliquota));
  if (v.ValorDeducoes > 0) anexar(GravarDeducao());
  anexar(GerarCampo(tcDe2, "#1", "vlBaseCalculo", 1, 15, 1, item ? item->BaseCalculo : v.BaseCalculo));
  anexar(GerarCampo(tcDe2, "#1", "vlIssServico", 1, 15, 1, item ? item->ValorISS : v.ValorIss));
  const std::string descricao =
      item ? item->Descricao
           : foundation::SubstituirTextoRapido(s.Discriminacao, Opcoes().QuebraLinha, Owner().ConfigGeral().QuebradeLinha);
  anexar(GerarCampo(tcStr, "#1", "dsDiscriminacaoServico", 1, 1024, 1, descricao));
  return no;
}

TNFSeWClass::TNode TNFSeW_Equiplano::GravarDeducao() {
  const TValores& v = NFSe->Servico.Valores;
  TNode no = NovoElemento("deducao");
  no->AppendChild(GerarCampo(tcDe2, "#1", "vlDeducao", 1, 15, 1, v.ValorDeducoes));
  no->AppendChild(GerarCampo(tcStr, "#1", "dsJustificativaDeducao", 1, 255, 1, v.JustificativaDeducao));
  return no;
}

TNFSeWClass::TNode TNFSeW_Equiplano::GravarRetencoes() {
  const TValores& v = NFSe->Servico.Valores;
  TNode no = NovoElemento("retencoes");
  const struct {
    const char* tag;
    int16_t max;
    double valor;
  } campos[] = {
      {"vlCofins", 15, v.ValorCofins},       {"vlCsll", 15, v.ValorCsll},
      {"vlInss", 15, v.ValorInss},           {"vlIrrf", 15, v.ValorIr},
      {"vlPis", 15, v.ValorPis},             {"vlIss", 15, v.ValorIssRetido},
      {"vlAliquotaCofins", 2, v.AliquotaCofins}, {"vlAliquotaCsll", 2, v.AliquotaCsll},
      {"vlAliquotaInss", 2, v.AliquotaInss}, {"vlAliquotaIrrf", 2, v.AliquotaIr},
      {"vlAliquotaPis", 2, v.AliquotaPis},
  };
  for (const auto& c : campos) no->AppendChild(GerarCampo(tcDe2, "#1", c.tag, 1, c.max, 1, c.valor));
  return no;
}

TNFSeWClass::TNode TNFSeW_Equiplano::GravarIbsCbs() {
  const TIBSCBSDPS& i = NFSe->IBSCBS;
  TNode no = NovoElemento("ibsCbs");
  const auto campo = [&](const char* tag, int16_t min, int16_t max, int16_t ocorrencia, const std::string& valor) {
    if (TNode filho = GerarCampo(tcStr, "#1", tag, min, max, ocorrencia, valor)) no->AppendChild(std::move(filho));
  };
  campo("finNFSe", 1, 1, 1, finNFSeParaStr(i.finNFSe));
  campo("indFinal", 1, 1, 1, indFinalParaStr(i.indFinal));
  campo("tpOper", 1, 1, static_cast<int16_t>(NrOcorrtpOper), tpOperGovNFSeParaStr(i.tpOper));
  campo("tpEnteGov", 1, 1, 0, dfe::TpEnteGovParaTexto(i.tpEnteGov));
  campo("indDest", 1, 1, static_cast<int16_t>(NrOcorrindDest), indDestParaStr(i.indDest));
  campo("cClassTrib", 6, 6, 1, i.valores.trib.gIBSCBS.cClassTrib);
  campo("indOp", 6, 6, 1, i.cIndOp);
  return no;
}

}  // namespace orvo::nfse
