// nfse/providers/governa/nfse_r_governa.cpp — Governa's RPS and NFS-e documents into the note.
#include "nfse/providers/governa/nfse_r_governa.h"

#include <stdexcept>

#include "nfse/codes/nfse_conversao.h"

namespace orvo::nfse {

namespace {

// The issue date of the RPS, written "yyyymmdd"; 0 when absent or not a date.
rtl::TDateTime DataCompacta(const std::string& ATexto) {
  if (ATexto.size() != 8 || ATexto.find_first_not_of("0123456789") != std::string::npos) return 0;
  rtl::TDateTime d = 0;
  return rtl::TryEncodeDate(static_cast<uint16_t>(std::stoi(ATexto.substr(0, 4))),
                            static_cast<uint16_t>(std::stoi(ATexto.substr(4, 2))),
                            static_cast<uint16_t>(std::stoi(ATexto.substr(6, 2))), d)
             ? d
             : 0;
}

void SomarRetencoesFederais(TValores& v) {
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
}

}  // namespace

bool TNFSeR_Governa::LerXml() {
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml não carregado.");
  CarregarIniParamsTab(true);
  Arquivo = NormatizarXml(Arquivo);
  tpXML = Arquivo.find("tcRps") != std::string::npos ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  AnalisarArquivo();
  TNode raiz = Document().Root();
  if (!raiz) throw std::runtime_error("Arquivo xml vazio.");
  NFSe->tpXML = tpXML;
  if (tpXML == TtpXML::txmlNFSe)
    LerXmlNfse(raiz);
  else
    LerXmlRps(raiz);
  ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  Document().Clear();
  return true;
}

bool TNFSeR_Governa::LerXmlRps(TNode ANode) {
  TNode rps = Filho(ANode, "tcRps");
  TNode inf = Filho(rps ? rps : ANode, "tcInfRps");
  if (!inf) return true;
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  TIdentificacao& idTomador = n.Tomador.IdentificacaoTomador;
  TEndereco& endTomador = n.Tomador.Endereco;

  n.IdentificacaoRps.Numero = Texto(inf, "tsNumRps");
  n.CodigoVerificacao = Texto(inf, "tsCodVer");
  idTomador.CpfCnpj = Texto(inf, "tsNumDocTmd");
  idTomador.InscricaoEstadual = Texto(inf, "tsInsEstTmd");
  idTomador.InscricaoMunicipal = Texto(inf, "tsInsMunTmd");
  n.Tomador.RazaoSocial = Texto(inf, "tsNomTmd");
  endTomador.Endereco = Texto(inf, "tsDesEndTmd");
  endTomador.Bairro = Texto(inf, "tsNomBaiTmd");
  endTomador.xMunicipio = Texto(inf, "tsNomCidTmd");
  endTomador.UF = Texto(inf, "tsCodEstTmd");
  endTomador.CEP = Texto(inf, "tsCEPTmd");
  n.Tomador.Contato.Email = Texto(inf, "tsEmlTmd");
  n.Servico.CodigoTributacaoMunicipio = Texto(inf, "tsCodAti");
  v.Aliquota = Decimal(inf, "tsPerAlq");
  v.ValorRepasse = Decimal(inf, "tsVlrRep");
  v.ValorDeducoes = Decimal(inf, "tsVlrDed");
  v.DescontoIncondicionado = Decimal(inf, "tsVlrDsc");
  v.ValorPis = Decimal(inf, "tsVlrPIS");
  v.ValorCofins = Decimal(inf, "tsVlrCOFINS");
  v.ValorInss = Decimal(inf, "tsVlrINSS");
  v.ValorIr = Decimal(inf, "tsVlrIR");
  v.ValorCsll = Decimal(inf, "tsVlrCSLL");
  v.valorOutrasRetencoes = Decimal(inf, "tsVlrOtrRtn");
  v.DescricaoOutrasRetencoes = Texto(inf, "tsDesOtrRtn");
  n.Servico.UFPrestacao = Texto(inf, "tsEstServ");
  n.Servico.CodigoMunicipio = Texto(inf, "tsMunSvc");
  n.RegRec = LerCodigoOuPrimeiro(inf, "tsRegRec", StrParaRegRec);
  n.FrmRec = LerCodigoOuPrimeiro(inf, "tsFrmRec", StrParaFrmRec);
  n.DataEmissao = DataCompacta(Texto(inf, "tsDatEmsRps"));
  n.TipoRecolhimento = Texto(inf, "tsTipRec");
  n.OutrasInformacoes = TextoComQuebras(inf, "tsObs");

  SomarRetencoesFederais(v);
  ExtrairItensRps(inf);
  if (n.FrmRec == TFrmRec::frmRetidoNaFonte) {
    v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    v.ValorIssRetido = v.ValorIss;
  }
  v.ValorLiquidoNfse = (v.ValorServicos - v.DescontoIncondicionado) - v.RetencoesFederais - v.valorOutrasRetencoes -
                       v.ValorIssRetido;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoIncondicionado;
  return true;
}

void TNFSeR_Governa::ExtrairItensRps(TNode ANode) {
  TNode itens = Filho(ANode, "tcItensRps");
  if (!itens) return;
  TDadosServico& s = NFSe->Servico;
  double soma = 0;
  for (const dfe::TOrvoXmlNode* no : itens->Childrens().FindAllAnyNs("tcItemRps")) {
    TItemServicoCollectionItem* item = s.ItemServico.New();
    item->Descricao = TextoComQuebras(no, "tsDesSvc");
    item->ValorUnitario = Decimal(no, "tsVlrUnt");
    item->Quantidade = 1;
    item->ValorTotal = item->ValorUnitario;
    soma += item->ValorTotal;
  }
  TValores& v = s.Valores;
  v.ValorServicos = soma;
  v.ValorLiquidoNfse = soma;
  v.BaseCalculo = soma - v.DescontoIncondicionado;
  v.ValorIss = v.Aliquota / 100 * v.BaseCalculo;
}

bool TNFSeR_Governa::LerXmlNfse(TNode ANode) {
  TNode nfse = Filho(ANode, "Nfse");
  if (!nfse) return true;
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  TIdentificacao& idPrestador = n.Prestador.IdentificacaoPrestador;
  TEndereco& endPrestador = n.Prestador.Endereco;
  TEndereco& endTomador = n.Tomador.Endereco;

  n.Numero = Texto(nfse, "NumNot");
  n.CodigoVerificacao = Texto(nfse, "CodVer");
  n.DataEmissao = Data(nfse, "DtemiNfse");
  n.Competencia = n.DataEmissao;
  n.TipoRecolhimento = Texto(nfse, "TipRec");
  n.OutrasInformacoes = TextoComQuebras(nfse, "Obs");
  n.IdentificacaoRps.Numero = Texto(nfse, "NumRps");
  n.Prestador.RazaoSocial = Texto(nfse, "RzSocialPr");
  idPrestador.CpfCnpj = Texto(nfse, "CNPJPr");
  idPrestador.InscricaoEstadual = Texto(nfse, "IEPr");
  idPrestador.InscricaoMunicipal = Texto(nfse, "CodCadBic");
  endPrestador.Endereco = Texto(nfse, "EndLogradouroPr");
  endPrestador.Numero = Texto(nfse, "EndNumeroPr");
  endPrestador.Bairro = Texto(nfse, "EndBairroPr");
  endPrestador.Complemento = Texto(nfse, "EndComplPr");
  endPrestador.xMunicipio = Texto(nfse, "EndCidadePr");
  endPrestador.CEP = Texto(nfse, "EndCEPPr");
  endPrestador.UF = Texto(nfse, "EndUFPr");
  n.Tomador.RazaoSocial = Texto(nfse, "NomTmd");
  n.Tomador.IdentificacaoTomador.CpfCnpj = Texto(nfse, "NumDocTmd");
  n.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(nfse, "InscricaoEstadual");
  endTomador.Endereco = Texto(nfse, "DesEndTmd");
  endTomador.Bairro = Texto(nfse, "NomBaiTmd");
  endTomador.xMunicipio = Texto(nfse, "NomCidTmd");
  endTomador.CEP = Texto(nfse, "CEPTmd");
  endTomador.UF = Texto(nfse, "CodEstTmd");
  n.Servico.CodigoCnae = Texto(nfse, "CodAti");
  n.Servico.Discriminacao = TextoComQuebras(nfse, "DesSvc");
  n.Servico.Descricao = TextoComQuebras(nfse, "DescricaoServ");
  v.ValorServicos = Decimal(nfse, "VlrUnt");
  v.ValorPis = Decimal(nfse, "VlrPIS");
  v.ValorCofins = Decimal(nfse, "VlrCofins");
  v.ValorInss = Decimal(nfse, "VlrINSS");
  v.ValorIr = Decimal(nfse, "VlrIR");

  SomarRetencoesFederais(v);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  v.ValorLiquidoNfse = 0;
  for (const dfe::TOrvoXmlNode* no : nfse->Childrens().FindAllAnyNs("ItemNfse")) {
    TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
    item->Descricao = TextoComQuebras(no, "DesSvc");
    item->Quantidade = Decimal(no, "QdeSvc");
    item->ValorUnitario = Decimal(no, "VlrUnt");
    item->ValorTotal = item->ValorUnitario * item->Quantidade;
    v.ValorLiquidoNfse += item->ValorTotal;
  }
  LerCampoLink();
  return true;
}

}  // namespace orvo::nfse
