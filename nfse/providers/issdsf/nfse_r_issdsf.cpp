// nfse/providers/issdsf/nfse_r_issdsf.cpp — ISSDSF's RPS and NFS-e documents into the note.
#include "nfse/providers/issdsf/nfse_r_issdsf.h"

#include <string_view>

#include "foundation/util_strings.h"
#include "nfse/codes/nfse_codigo_tom.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// The deduction types as the documents carry them (letter case ignored).
struct TipoDeducaoLidoISSDSF {
  std::string_view Texto;
  TTipoDeducao Tipo;
};
constexpr TipoDeducaoLidoISSDSF kTiposDeducaoLidosISSDSF[] = {
    {"Despesas com Materiais", TTipoDeducao::tdMateriais},
    {"Despesas com Sub-empreitada", TTipoDeducao::tdSubEmpreitada},
    {"Despesas com Subempreitada", TTipoDeducao::tdSubEmpreitada},
    {"Deducao de Valor", TTipoDeducao::tdValor},
    {"Servicos de Veiculacao e Divulgacao", TTipoDeducao::tdVeiculacao},
    // The schema's other types.
    {"Despesas com Mercadorias", TTipoDeducao::tdMercadorias},
    {"Servicos", TTipoDeducao::tdServicos},
    {"Mapa de Const. Civil", TTipoDeducao::tdConstrucaoCivil},
};
// No text is no deduction type.
TTipoDeducao TipoDeducaoLidoDoTextoISSDSF(bool& ok, std::string_view ATexto) {
  ok = true;
  for (const TipoDeducaoLidoISSDSF& t : kTiposDeducaoLidosISSDSF)
    if (rtl::SameText(ATexto, t.Texto)) return t.Tipo;
  ok = ATexto.empty();
  return TTipoDeducao::tdNenhum;
}

}  // namespace

bool TNFSeR_ISSDSF::LerXml() {
  LerDocumentoProprio(
      {},
      [](const std::string& AXml) {
        return AXml.find("NumeroNota") != std::string::npos || AXml.find("NumeroNFe") != std::string::npos
                   ? TtpXML::txmlNFSe
                   : TtpXML::txmlRPS;
      },
      [this](TNode raiz) {
        if (tpXML == TtpXML::txmlNFSe) LerXmlNfse(raiz);
        else LerXmlRps(raiz);
      });
  return true;
}

std::string TNFSeR_ISSDSF::ComQuebras(const std::string& ATexto) const {
  if (FQuebradeLinha.empty()) return ATexto;
  return foundation::SubstituirTextoRapido(ATexto, FQuebradeLinha, "\r\n");
}

void TNFSeR_ISSDSF::LerCidadeTomador(TNode ANode) {
  TEndereco& e = NFSe->Tomador.Endereco;
  Inteiro(ANode, "CidadeTomador");  // the TOM code: one that is no number stops the reading
  if (const std::string tom = Texto(ANode, "CidadeTomador"); !tom.empty()) e.CodigoMunicipio = CodigoTOMParaIBGENFSeX(tom);
  std::string uf, nome;
  LerMunicipioIbge(InteiroDoTexto(ANode, "CidadeTomador", e.CodigoMunicipio), uf, nome);
  e.xMunicipio = nome;
  if (e.UF.empty()) e.UF = uf;
}

void TNFSeR_ISSDSF::LerTributosFederais(TNode ANode) {
  TValores& v = NFSe->Servico.Valores;
  v.ValorPis = Decimal(ANode, "ValorPIS");
  v.ValorCofins = Decimal(ANode, "ValorCOFINS");
  v.ValorInss = Decimal(ANode, "ValorINSS");
  v.ValorIr = Decimal(ANode, "ValorIR");
  v.ValorCsll = Decimal(ANode, "ValorCSLL");
  v.AliquotaPis = Decimal(ANode, "AliquotaPIS");
  v.AliquotaCofins = Decimal(ANode, "AliquotaCOFINS");
  v.AliquotaInss = Decimal(ANode, "AliquotaINSS");
  v.AliquotaIr = Decimal(ANode, "AliquotaIR");
  v.AliquotaCsll = Decimal(ANode, "AliquotaCSLL");
}

void TNFSeR_ISSDSF::LerEnderecoTomador(TNode ANode) {
  TEndereco& e = NFSe->Tomador.Endereco;
  e.TipoLogradouro = Texto(ANode, "TipoLogradouroTomador");
  e.Endereco = Texto(ANode, "LogradouroTomador");
  e.Numero = Texto(ANode, "NumeroEnderecoTomador");
  e.Complemento = Texto(ANode, "ComplementoEnderecoTomador");
  e.TipoBairro = Texto(ANode, "TipoBairroTomador");
}

// ---- The RPS -------------------------------------------------------------------------------------

bool TNFSeR_ISSDSF::LerXmlRps(TNode ANode) {
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  n.Prestador.RazaoSocial = Texto(ANode, "RazaoSocialPrestador");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(ANode, "InscricaoMunicipalPrestador");
  n.Prestador.Contato.Telefone = Texto(ANode, "DDDPrestador") + Texto(ANode, "TelefonePrestador");

  n.IdentificacaoRps.Serie = Texto(ANode, "SerieRPS");
  n.IdentificacaoRps.Numero = Texto(ANode, "NumeroRPS");
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  n.DataEmissaoRps = DataHora(ANode, "DataEmissaoRPS");
  n.StatusRps = Texto(ANode, "SituacaoRPS") == "N" ? TStatusRPS::srNormal : TStatusRPS::srCancelado;

  n.RpsSubstituido.Serie = Texto(ANode, "SerieRPSSubstituido");
  n.RpsSubstituido.Numero = Texto(ANode, "NumeroRPSSubstituido");
  n.NfseSubstituida = Texto(ANode, "NumeroNFSeSubstituida");
  n.SeriePrestacao = Texto(ANode, "SeriePrestacao");

  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(ANode, "InscricaoMunicipalTomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(ANode, "CPFCNPJTomador");
  t.IdentificacaoTomador.DocEstrangeiro = Texto(ANode, "DocTomadorEstrangeiro");
  t.RazaoSocial = Texto(ANode, "RazaoSocialTomador");
  LerEnderecoTomador(ANode);
  t.Endereco.Bairro = Texto(ANode, "BairroTomador");
  LerCidadeTomador(ANode);
  t.Endereco.CEP = Texto(ANode, "CEPTomador");
  t.Contato.Email = Texto(ANode, "EmailTomador");
  t.Contato.Telefone = Texto(ANode, "DDDTomador") + Texto(ANode, "TelefoneTomador");

  n.TipoRecolhimento = rtl::Utf8UpperCase(Texto(ANode, "TipoRecolhimento"));
  n.ConstrucaoCivil.Endereco.CodigoMunicipio = Texto(ANode, "InscricaoMunicipalObra");
  n.Servico.CodigoCnae = Texto(ANode, "CodigoAtividade");
  const std::string municipio = Texto(ANode, "MunicipioPrestacao");
  Inteiro(ANode, "MunicipioPrestacao");
  if (!municipio.empty()) n.Servico.CodigoMunicipio = CodigoTOMParaIBGENFSeX(municipio);
  n.Servico.Operacao = LerCodigo(ANode, "Operacao", StrParaOperacao);
  n.Servico.Tributacao = LerCodigoDoProvedor(ANode, "Tributacao", &IOrvoNFSeXProvider::StrToTributacao);
  v.Aliquota = Decimal(ANode, "AliquotaAtividade");
  v.IssRetido = n.TipoRecolhimento == "A" ? TnfseSituacaoTributaria::stNormal : TnfseSituacaoTributaria::stRetencao;
  LerTributosFederais(ANode);

  n.OutrasInformacoes = ComQuebras(Texto(ANode, "DescricaoRPS"));
  n.MotivoCancelamento = Texto(ANode, "MotCancelamento");
  n.Intermediario.Identificacao.CpfCnpj = Texto(ANode, "CPFCNPJIntermediario");
  ExtrairDeducoes(ANode);
  ExtrairItens(ANode);
  return true;
}

// ---- The NFS-e -----------------------------------------------------------------------------------

bool TNFSeR_ISSDSF::LerXmlNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  n.Numero = Texto(ANode, "NumeroNota");
  if (n.Numero.empty()) n.Numero = Texto(ANode, "NumeroNFe");
  n.NumeroLote = Texto(ANode, "NumeroLote");
  n.CodigoVerificacao = Texto(ANode, "CodigoVerificacao");
  if (n.CodigoVerificacao.empty()) n.CodigoVerificacao = Texto(ANode, "CodigoVerificao");

  n.DataEmissaoRps = Data(ANode, "DataEmissaoRPS");
  n.DataEmissao = DataHora(ANode, "DataProcessamento");
  if (n.DataEmissao == 0) n.DataEmissao = n.DataEmissaoRps;
  n.Competencia = n.DataEmissaoRps;

  const std::string situacao = Texto(ANode, "SituacaoRPS");
  if (!situacao.empty())
    n.StatusRps = rtl::SameText(situacao, "C") ? TStatusRPS::srCancelado : TStatusRPS::srNormal;

  if (!Texto(ANode, "RazaoSocialPrestador").empty()) {
    n.Prestador.RazaoSocial = Texto(ANode, "RazaoSocialPrestador");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(ANode, "InscricaoMunicipalPrestador");
    n.Prestador.Contato.Telefone = Texto(ANode, "DDDPrestador") + Texto(ANode, "TelefonePrestador");
  }

  n.IdentificacaoRps.Numero = Texto(ANode, "NumeroRPS");
  n.IdentificacaoRps.Serie = Texto(ANode, "SerieRPS");
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  if (n.InfID.ID.empty()) n.InfID.ID = foundation::FiltrarDigitos(n.IdentificacaoRps.Numero);
  if (const std::string serie = Texto(ANode, "SeriePrestacao"); !serie.empty()) n.SeriePrestacao = serie;

  if (!Texto(ANode, "RazaoSocialTomador").empty()) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(ANode, "RazaoSocialTomador");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(ANode, "InscricaoMunicipalTomador");
    t.IdentificacaoTomador.CpfCnpj = Texto(ANode, "CPFCNPJTomador");
    LerEnderecoTomador(ANode);
    if (const std::string bairro = Texto(ANode, "BairroTomador"); !bairro.empty()) t.Endereco.Bairro = bairro;
    t.Endereco.CEP = Texto(ANode, "CEPTomador");
    if (!Texto(ANode, "CidadeTomador").empty()) LerCidadeTomador(ANode);
    t.Contato.Telefone = Texto(ANode, "DDDTomador") + Texto(ANode, "TelefoneTomador");
    t.Contato.Email = Texto(ANode, "EmailTomador");
  }

  n.TipoRecolhimento = rtl::Utf8UpperCase(Texto(ANode, "TipoRecolhimento"));

  if (const std::string cnae = Texto(ANode, "CodigoAtividade"); !cnae.empty()) {
    n.Servico.CodigoCnae = cnae;
    n.Servico.CodigoTributacaoMunicipio = cnae;
    const std::string municipio = Texto(ANode, "MunicipioPrestacao");
    Inteiro(ANode, "MunicipioPrestacao");
    if (!municipio.empty()) n.Servico.CodigoMunicipio = CodigoTOMParaIBGENFSeX(municipio);
    v.Aliquota = Decimal(ANode, "AliquotaAtividade");
    LerTributosFederais(ANode);
    v.IssRetido = rtl::SameText(n.TipoRecolhimento, "R") ? TnfseSituacaoTributaria::stRetencao
                                                            : TnfseSituacaoTributaria::stNormal;
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    const std::string operacao = Texto(ANode, "Operacao");
    n.Servico.Operacao = LerCodigo(ANode, "Operacao", StrParaOperacao);
    n.DeducaoMateriais = rtl::SameText(operacao, "B") ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    const std::string tributacao = Texto(ANode, "Tributacao");
    n.Servico.Tributacao = LerCodigoDoProvedor(ANode, "Tributacao", &IOrvoNFSeXProvider::StrToTributacao);
    if (rtl::SameText(tributacao, "K")) n.NaturezaOperacao = TnfseNaturezaOperacao::no5;
    n.OptanteSimplesNacional = rtl::SameText(tributacao, "H") ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    n.RegimeEspecialTributacao = rtl::SameText(tributacao, "M")
                                     ? TnfseRegimeEspecialTributacao::retMicroempresarioIndividual
                                     : TnfseRegimeEspecialTributacao::retNenhum;
  }

  if (const std::string descricao = Texto(ANode, "DescricaoRPS"); !descricao.empty()) n.OutrasInformacoes = descricao;
  n.OutrasInformacoes = ComQuebras(n.OutrasInformacoes);
  if (const std::string motivo = Texto(ANode, "MotCancelamento"); !motivo.empty()) n.MotivoCancelamento = motivo;
  if (const std::string intermediario = Texto(ANode, "CPFCNPJIntermediario"); !intermediario.empty())
    n.Intermediario.Identificacao.CpfCnpj = intermediario;
  n.Link = foundation::SubstituirTextoRapido(Texto(ANode, "URLNotaFiscal"), "&amp;", "&");

  ExtrairDeducoes(ANode);
  ExtrairItens(ANode);

  switch (n.Servico.Operacao) {
    case TOperacao::toSemDeducao:
    case TOperacao::toComDeducaoMateriais:
      n.NaturezaOperacao = n.Servico.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio
                               ? TnfseNaturezaOperacao::no1
                               : TnfseNaturezaOperacao::no2;
      break;
    case TOperacao::toImuneIsenta:
      if (n.Servico.Tributacao == TTributacao::ttIsentaISS) n.NaturezaOperacao = TnfseNaturezaOperacao::no3;
      else if (n.Servico.Tributacao == TTributacao::ttImune) n.NaturezaOperacao = TnfseNaturezaOperacao::no4;
      break;
    default: break;
  }

  if ((v.ValorIssRetido == 0 || v.ValorIss == 0) && v.Aliquota > 0) {
    const double iss = v.Aliquota / 100 * v.ValorServicos;
    if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) v.ValorIssRetido = iss;
    v.ValorIss = iss;
  }
  v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  v.BaseCalculo = v.ValorServicos - (v.ValorDeducoes + v.DescontoIncondicionado);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

// ---- Deductions and items ------------------------------------------------------------------------

void TNFSeR_ISSDSF::ExtrairDeducoes(TNode ANode) {
  TNode lista = Filho(ANode, "Deducoes");
  if (!lista) return;
  const auto deducoes = lista->Childrens().FindAllAnyNs("Deducao");
  if (deducoes.empty()) return;
  TValores& v = NFSe->Servico.Valores;
  NFSe->Servico.Deducao.Clear();
  v.ValorDeducoes = 0;
  for (const dfe::TOrvoXmlNode* no : deducoes) {
    TDeducaoCollectionItem& d = *NFSe->Servico.Deducao.New();
    d.DeducaoPor = Texto(no, "DeducaoPor").empty()
                       ? TDeducaoPor::dpNenhum
                       : LerCodigoDoProvedor(no, "DeducaoPor", &IOrvoNFSeXProvider::StrToDeducaoPor);
    d.TipoDeducao = LerCodigo(no, "TipoDeducao", TipoDeducaoLidoDoTextoISSDSF);
    d.CpfCnpjReferencia = Texto(no, "CPFCNPJReferencia");
    d.NumeroNFReferencia = Texto(no, "NumeroNFReferencia");
    d.ValorTotalReferencia = Decimal(no, "ValorTotalReferencia");
    d.PercentualDeduzir = Decimal(no, "PercentualDeduzir");
    d.ValorDeduzir = Decimal(no, "ValorDeduzir");
    v.ValorDeducoes += d.ValorDeduzir;
  }
}

void TNFSeR_ISSDSF::ExtrairItens(TNode ANode) {
  TNode lista = Filho(ANode, "Itens");
  if (!lista) return;
  const auto itens = lista->Childrens().FindAllAnyNs("Item");
  if (itens.empty()) return;
  TValores& v = NFSe->Servico.Valores;
  NFSe->Servico.ItemServico.Clear();
  v.ValorServicos = 0;
  for (const dfe::TOrvoXmlNode* no : itens) {
    TItemServicoCollectionItem& i = *NFSe->Servico.ItemServico.New();
    i.Descricao = ComQuebras(Texto(no, "DiscriminacaoServico"));
    i.Quantidade = Decimal(no, "Quantidade");
    i.ValorUnitario = Decimal(no, "ValorUnitario");
    i.ValorTotal = Decimal(no, "ValorTotal");
    i.Tributavel = Texto(no, "Tributavel") == "S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    v.ValorServicos += i.ValorTotal;
  }
}

}  // namespace orvo::nfse
