// nfse/providers/governa/nfse_w_governa.cpp — Governa's RPS document.
#include "nfse/providers/governa/nfse_w_governa.h"

#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// The most items the layout takes in one RPS.
constexpr int kMaximoItens = 20;

std::string Data(const char* AMascara, rtl::TDateTime AData) {
  return AData == 0 ? std::string() : rtl::FormatDateTime(AMascara, AData);
}

}  // namespace

bool TNFSeW_Governa::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Opcoes().DecimalChar = U',';
  Document().Clear();
  TNode raiz = NovoElemento("tcRps");
  const std::string& ns = Owner().ConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao);
  dfe::TOrvoXmlNode* rps = raiz.get();
  Document().SetRoot(std::move(raiz));
  rps->AppendChild(GravarInfRps());
  return true;
}

TNFSeWClass::TNode TNFSeW_Governa::GravarInfRps() {
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  const TEndereco& endTomador = n.Tomador.Endereco;
  TNode no = NovoElemento("tcInfRps");
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, const rtl::Variant& valor,
                         const char* descricao = "") {
    no->AppendChild(GerarCampo(tipo, "#1", tag, min, max, 1, valor, descricao));
  };

  campo(tcStr, "tsNumRps", 1, 10, n.IdentificacaoRps.Numero, "Numero do RPS");
  campo(tcStr, "tsCodVer", 1, 10, n.CodigoVerificacao);
  campo(tcStr, "tsVrsImp", 1, 1, Owner().ConfigGeral().Params.ValorParametro("VersaoImpressao"));
  campo(tcStr, "tsNumDocTmd", 11, 14, n.Tomador.IdentificacaoTomador.CpfCnpj);
  campo(tcStr, "tsInsEstTmd", 1, 20, n.Tomador.IdentificacaoTomador.InscricaoEstadual);
  campo(tcStr, "tsTlfTmd", 1, 11, n.Tomador.Contato.Telefone);
  campo(tcStr, "tsInsMunTmd", 1, 20, n.Tomador.IdentificacaoTomador.InscricaoMunicipal);
  campo(tcStr, "tsNomTmd", 5, 100, n.Tomador.RazaoSocial);
  campo(tcStr, "tsDesEndTmd", 5, 100, endTomador.Endereco);
  campo(tcStr, "tsNomBaiTmd", 1, 60, endTomador.Bairro);
  campo(tcStr, "tsNomCidTmd", 1, 60, endTomador.xMunicipio);
  campo(tcStr, "tsCodEstTmd", 2, 2, endTomador.UF);
  campo(tcStr, "tsCEPTmd", 8, 8, endTomador.CEP);
  campo(tcStr, "tsEmlTmd", 1, 50, n.Tomador.Contato.Email);
  campo(tcStr, "tsCodAti", 4, 10, n.Servico.CodigoTributacaoMunicipio);
  campo(tcDe2, "tsPerAlq", 1, 15, v.Aliquota);

  const std::string regime = RegRecParaStr(n.RegRec);
  if (!regime.empty()) {
    campo(tcStr, "tsRegRec", 1, 2, regime);
    campo(tcStr, "tsFrmRec", 1, 2, FrmRecParaStr(n.FrmRec));
    if (Owner().ConfigGeral().Versao == TVersaoNFSe::ve101) {
      campo(tcStr, "tsMesCmp", 1, 4, Data("MM", n.Competencia));
      campo(tcStr, "tsAnoCmp", 1, 4, Data("YYYY", n.Competencia));
      campo(tcStr, "tsDatEmsRps", 8, 8, Data("yyyymmdd", n.DataEmissao));
    } else {
      campo(tcStr, "tsDatEmsRps", 8, 8, Data("yyyymmdd", n.DataEmissao));
      campo(tcStr, "tsAnoCpt", 1, 4, Data("YYYY", n.Competencia));
      campo(tcStr, "tsMesCpt", 1, 4, Data("MM", n.Competencia));
    }
  } else {
    campo(tcStr, "tsFrmTrb", 1, 2, "11");
    campo(tcStr, "tsTipRec", 1, 1, n.TipoRecolhimento);
  }

  campo(tcDe2, "tsVlrRep", 1, 16, v.ValorRepasse);
  campo(tcDe2, "tsVlrDed", 1, 16, v.ValorDeducoes);
  campo(tcDe2, "tsVlrDsc", 1, 16, v.DescontoIncondicionado);
  campo(tcDe2, "tsVlrPIS", 1, 16, v.ValorPis);
  campo(tcDe2, "tsVlrCOFINS", 1, 16, v.ValorCofins);
  campo(tcDe2, "tsVlrINSS", 1, 16, v.ValorInss);
  campo(tcDe2, "tsVlrIR", 1, 16, v.ValorIr);
  campo(tcDe2, "tsVlrCSLL", 1, 16, v.ValorCsll);
  campo(tcDe2, "tsVlrOtrRtn", 1, 16, v.valorOutrasRetencoes);

  if (!regime.empty()) {
    const std::string& uf = n.Servico.UFPrestacao.empty() ? endTomador.UF : n.Servico.UFPrestacao;
    const std::string& municipio =
        n.Servico.CodigoMunicipio.empty() ? endTomador.CodigoMunicipio : n.Servico.CodigoMunicipio;
    campo(tcStr, "tsEstServ", 2, 2, uf);
    campo(tcStr, "tsMunSvc", 1, 7, municipio);
    campo(tcStr, "tsDesOtrRtn", 1, 1000, v.DescricaoOutrasRetencoes);
  }
  campo(tcStr, "tsObs", 1, 1000, n.OutrasInformacoes);
  no->AppendChild(GravarItensRps());
  return no;
}

TNFSeWClass::TNode TNFSeW_Governa::GravarItensRps() {
  TNode no = NovoElemento("tcItensRps");
  GravarItemRps(*no);
  return no;
}

void TNFSeW_Governa::GravarItemRps(dfe::TOrvoXmlNode& AItens) {
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& item = *itens.Items(i);
    TNode no = NovoElemento("tcItemRps");
    no->AppendChild(GerarCampo(tcInt, "#1", "tsSeqItem", 1, 2, 1, i + 1));
    no->AppendChild(GerarCampo(tcStr, "#1", "tsDesSvc", 1, 100, 1, item.Descricao));
    no->AppendChild(GerarCampo(tcDe2, "#1", "tsVlrUnt", 1, 16, 1, item.ValorUnitario));
    AItens.AppendChild(std::move(no));
  }
  if (itens.Count() > kMaximoItens)
    RegistrarAlerta("#54", "tcItemRps", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(kMaximoItens));
}

}  // namespace orvo::nfse
