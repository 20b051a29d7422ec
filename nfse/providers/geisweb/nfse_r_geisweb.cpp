// nfse/providers/geisweb/nfse_r_geisweb.cpp — GeisWeb's RPS and NFS-e documents into the note.
#include "nfse/providers/geisweb/nfse_r_geisweb.h"

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

namespace {

TTipoLancamento TipoLancamentoGeisWeb(const std::string& ACodigo) {
  if (ACodigo == "T") return TTipoLancamento::tlDevidoNoMunicTomador;
  if (ACodigo == "P") return TTipoLancamento::tlSimplesNacional;
  if (ACodigo == "R") return TTipoLancamento::tlIsentoImune;
  if (ACodigo == "C") return TTipoLancamento::tlCancelado;
  return TTipoLancamento::tlDevidoNoMunicPrestador;
}

}  // namespace

bool TNFSeR_GeisWeb::LerXml() {
  LerDocumentoProprio(
      {}, [](const std::string& t) { return t.find("Nfse") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS; },
      [this](TNode raiz) {
        NFSe->tpXML = tpXML;
        if (tpXML == TtpXML::txmlNFSe) LerXmlNfse(raiz);
        else LerXmlRps(raiz);
      });
  return true;
}

rtl::TDateTime TNFSeR_GeisWeb::DataGeisWeb(TNode ANode, std::string_view ANome) {
  return rtl::VarToDateTime(Conteudo(ANode, ANome, dfe::TOrvoTipoCampo::tcDatVcto));
}

void TNFSeR_GeisWeb::LerXmlNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  if (TNode id = Filho(ANode, "IdentificacaoNfse")) {
    n.Numero = Texto(id, "Numero");
    if (n.Numero.empty()) n.Numero = Texto(id, "NumeroNfse");
    n.CodigoVerificacao = Texto(id, "CodigoVerificacao");
    n.IdentificacaoRps.Numero = Texto(id, "NumeroRps");
  }
  if (TNode id = Filho(ANode, "IdentificacaoRps")) n.IdentificacaoRps.Numero = Texto(id, "NumeroRps");
  n.DataEmissao = DataGeisWeb(ANode, "DataEmissao");
  n.dhRecebimento = DataGeisWeb(ANode, "DataLancamento");
  n.Competencia = DataGeisWeb(ANode, "Competencia");
  if (!Texto(ANode, "Regime").empty())
    n.RegimeEspecialTributacao = LerCodigoDoProvedor(ANode, "Regime", &IOrvoNFSeXProvider::StrToRegimeEspecialTributacao);
  LerComum(ANode);
}

void TNFSeR_GeisWeb::LerXmlRps(TNode ANode) {
  NFSe->DataEmissao = DataGeisWeb(ANode, "DataEmissao");
  if (TNode id = Filho(ANode, "IdentificacaoRps")) NFSe->IdentificacaoRps.Numero = Texto(id, "NumeroRps");
  LerComum(ANode);
}

void TNFSeR_GeisWeb::LerComum(TNode ANode) {
  TNFSe& n = *NFSe;
  ExtrairServico(ANode);
  ExtrairPrestadorServico(ANode);
  ExtrairTomadorServico(ANode);
  if (TNode orgao = Filho(ANode, "OrgaoGerador")) {
    n.OrgaoGerador.CodigoMunicipio = Texto(orgao, "CodigoMunicipio");
    n.OrgaoGerador.Uf = Texto(orgao, "Uf");
  }
  ExtrairOutrosImpostos(ANode);
  // Every amount is read by now: the net value counts the INSS read after the service group.
  TValores& v = n.Servico.Valores;
  v.ValorLiquidoNfse = v.ValorServicos - v.ValorInss - v.ValorIssRetido;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  if (Filho(ANode, "NCM")) n.Servico.CodigoNCM = Texto(ANode, "NCM");
  if (Filho(ANode, "NBS")) n.Servico.CodigoNBS = Texto(ANode, "NBS");
  if (TNode ibscbs = Filho(ANode, "IBSCBS"))
    if (TNode valores = Filho(ibscbs, "valores")) ExtrairValoresIBSCBS(valores, n.IBSCBS.valores);
  if (Filho(ANode, "LinkConsulta"))
    n.Link = foundation::SubstituirTextoRapido(Texto(ANode, "LinkConsulta"), "&amp;", "&");
}

void TNFSeR_GeisWeb::ExtrairServico(TNode ANode) {
  TNode servico = Filho(ANode, "Servico");
  if (!servico) return;
  TDadosServico& s = NFSe->Servico;
  if (TNode valores = Filho(servico, "Valores")) {
    s.Valores.ValorServicos = Decimal(valores, "ValorServicos");
    s.Valores.BaseCalculo = Decimal(valores, "BaseCalculo");
    s.Valores.Aliquota = Decimal(valores, "Aliquota");
    s.Valores.ValorIss = Decimal(valores, "IssDevido");
    s.Valores.ValorIssRetido = Decimal(valores, "IssRetido");
  }
  s.ItemListaServico = Texto(servico, "CodigoServico");
  s.xItemListaServico = BuscarDescricaoServico(s.ItemListaServico);
  s.Discriminacao = TextoComQuebras(servico, "Discriminacao");
  s.CodigoMunicipio = Texto(servico, "MunicipioPrestacaoServico");
  s.CodigoTributacaoMunicipio = s.ItemListaServico;
  s.xCodigoTributacaoMunicipio = s.xItemListaServico;
  s.TipoLancamento = TipoLancamentoGeisWeb(Texto(servico, "TipoLancamento"));
  NFSe->SituacaoNfse =
      s.TipoLancamento == TTipoLancamento::tlCancelado ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
}

void TNFSeR_GeisWeb::ExtrairPrestadorServico(TNode ANode) {
  TNode prestador = Filho(ANode, "PrestadorServico");
  if (!prestador) return;
  TDadosPrestador& p = NFSe->Prestador;
  if (TNode id = Filho(prestador, "IdentificacaoPrestador")) {
    p.IdentificacaoPrestador.CpfCnpj = Texto(id, "CnpjCpf");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  }
  p.RazaoSocial = Texto(prestador, "RazaoSocial");
  ExtrairEndereco(prestador, p.Endereco, false);
  if (TNode contato = Filho(prestador, "Contato")) {
    p.Contato.Telefone = Texto(contato, "Telefone");
    p.Contato.Email = Texto(contato, "Email");
  }
}

void TNFSeR_GeisWeb::ExtrairTomadorServico(TNode ANode) {
  TNode tomador = Filho(ANode, "TomadorServico");
  if (!tomador) return;
  TDadosTomador& t = NFSe->Tomador;
  if (TNode id = Filho(tomador, "IdentificacaoTomador")) t.IdentificacaoTomador.CpfCnpj = Texto(id, "CnpjCpf");
  t.RazaoSocial = Texto(tomador, "RazaoSocial");
  ExtrairEndereco(tomador, t.Endereco, true);
}

void TNFSeR_GeisWeb::ExtrairEndereco(TNode ANode, TEndereco& AEndereco, bool ASoDigitosNaCidade) {
  TNode endereco = Filho(ANode, "Endereco");
  if (!endereco) return;
  AEndereco.Endereco = Texto(endereco, "Rua");
  AEndereco.Numero = Texto(endereco, "Numero");
  AEndereco.Bairro = Texto(endereco, "Bairro");
  const std::string cidade = Texto(endereco, "Cidade");
  AEndereco.xMunicipio = ASoDigitosNaCidade ? foundation::FiltrarDigitos(cidade) : cidade;
  AEndereco.UF = Texto(endereco, "Estado");
  AEndereco.CEP = Texto(endereco, "Cep");
}

void TNFSeR_GeisWeb::ExtrairOutrosImpostos(TNode ANode) {
  TNode outros = Filho(ANode, "OutrosImpostos");
  if (!outros) return;
  TValores& v = NFSe->Servico.Valores;
  v.ValorPis = Decimal(outros, "Pis");
  v.ValorCofins = Decimal(outros, "Cofins");
  v.ValorCsll = Decimal(outros, "Csll");
  v.ValorIr = Decimal(outros, "Irrf");
  v.ValorInss = Decimal(outros, "Inss");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorIr + v.ValorInss;
}

}  // namespace orvo::nfse
