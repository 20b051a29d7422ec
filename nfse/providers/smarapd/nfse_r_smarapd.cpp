// nfse/providers/smarapd/nfse_r_smarapd.cpp — SmarAPD's RPS and NFS-e documents into the note.
#include "nfse/providers/smarapd/nfse_r_smarapd.h"


#include "foundation/util_strings.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// The text from the 1-based character AInicio, ACount characters long; empty whenever the slice
// falls outside the text or has no length.
std::string FatiaSmarAPD(const std::string& ATexto, int AInicio, int ACount) {
  const int tamanho = rtl::Utf8Length(ATexto);
  if (AInicio < 1 || ACount <= 0 || AInicio > tamanho) return {};
  return rtl::Trim(rtl::Utf8Copy(ATexto, AInicio, ACount));
}

// The text after the first ASeparador; empty without one.
std::string DepoisDeSmarAPD(const std::string& ATexto, char ASeparador) {
  const size_t p = ATexto.find(ASeparador);
  return p == std::string::npos ? std::string() : ATexto.substr(p + 1);
}

// The competence the writer writes as month and year ("122026"): the first day of that month;
// nothing for any other text.
rtl::TDateTime CompetenciaSmarAPD(const std::string& ATexto) {
  const std::string t = rtl::Trim(ATexto);
  rtl::TDateTime data = 0;
  if (t.size() != 6 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  const auto mes = static_cast<uint16_t>(std::stoi(t.substr(0, 2)));
  const auto ano = static_cast<uint16_t>(std::stoi(t.substr(2)));
  return rtl::TryEncodeDate(ano, mes, 1, data) ? data : 0;
}

constexpr const char* kRotuloDocumentoSmarAPD = "CPF/CNPJ:";
// Where line 4's registration starts (after "Inscrição Municipal: ").
constexpr int kInicioInscricaoSmarAPD = 22;

}  // namespace

TTimbreSmarAPD LerTimbreSmarAPD(const std::string& ALinha2, const std::string& ALinha3, const std::string& ALinha4) {
  TTimbreSmarAPD t;
  const size_t virgula = ALinha2.find(',');
  const size_t hifen = ALinha2.find('-');
  if (virgula != std::string::npos) t.Endereco = rtl::Trim(ALinha2.substr(0, virgula));
  if (virgula != std::string::npos && hifen != std::string::npos && hifen > virgula)
    t.Numero = rtl::Trim(ALinha2.substr(virgula + 1, hifen - virgula - 1));
  if (hifen != std::string::npos) t.Bairro = rtl::Trim(ALinha2.substr(hifen + 1));

  const std::string cidadeUF = DepoisDeSmarAPD(ALinha3, '-');
  const size_t hifenUF = cidadeUF.find('-');
  if (hifenUF != std::string::npos) {
    t.Municipio = rtl::Trim(cidadeUF.substr(0, hifenUF));
    t.UF = rtl::Trim(cidadeUF.substr(hifenUF + 1));
  }

  const int p = rtl::Utf8Pos(kRotuloDocumentoSmarAPD, ALinha4);
  if (p > 0) {
    t.InscricaoMunicipal = FatiaSmarAPD(ALinha4, kInicioInscricaoSmarAPD, p - kInicioInscricaoSmarAPD - 1);
    t.CpfCnpj = FatiaSmarAPD(ALinha4, p + 10, rtl::Utf8Length(ALinha4));
  }
  return t;
}

bool TNFSeR_SmarAPD::LerXml() {
  LerDocumentoProprio(
      {}, [](const std::string& t) { return t.find("nfdok") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS; },
      [this](TNode raiz) { tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz); });
  return true;
}

rtl::TDateTime TNFSeR_SmarAPD::DataSmarAPD(TNode ANode, std::string_view ANome) {
  return rtl::VarToDateTime(Conteudo(ANode, ANome, dfe::TOrvoTipoCampo::tcDatVcto));
}

// ---- The NFS-e -----------------------------------------------------------------------------------

bool TNFSeR_SmarAPD::LerXmlNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  n.SituacaoNfse = TStatusNFSe::snNormal;
  TNode nfdok = Filho(ANode, "nfdok");
  TNode conjunto = Filho(nfdok ? nfdok : ANode, "NewDataSet");
  TNode nota = Filho(conjunto, "NOTA_FISCAL");
  if (!nota) return true;

  n.Numero = Texto(nota, "NumeroNota");
  n.CodigoVerificacao = Texto(nota, "ChaveValidacao");
  n.DataEmissaoRps = n.Competencia = Data(nota, "DataEmissao");
  n.DataEmissao = n.dhRecebimento = n.DataEmissaoRps;
  n.NaturezaOperacao = StrParaNaturezaOperacao(Texto(nota, "NaturezaOperacao"));
  n.OutrasInformacoes = TextoComQuebras(nota, "Observacao");
  n.MotivoCancelamento.clear();
  n.Intermediario.Identificacao.CpfCnpj.clear();
  if (Texto(nota, "SituacaoNf") == "Cancelada") {
    n.SituacaoNfse = TStatusNFSe::snCancelado;
    n.NfseCancelamento.DataHora = n.DataEmissao;
  }
  n.IdentificacaoRps.Numero = Texto(nota, "NumeroRps");
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  n.InfID.ID = foundation::FiltrarDigitos(n.Numero);

  TDadosPrestador& prestador = n.Prestador;
  prestador.RazaoSocial = Texto(nota, "TimbreContribuinteLinha1");
  const TTimbreSmarAPD timbre = LerTimbreSmarAPD(Texto(nota, "TimbreContribuinteLinha2"),
                                                 Texto(nota, "TimbreContribuinteLinha3"),
                                                 Texto(nota, "TimbreContribuinteLinha4"));
  prestador.Endereco.Endereco = timbre.Endereco;
  prestador.Endereco.Numero = timbre.Numero;
  prestador.Endereco.Bairro = timbre.Bairro;
  prestador.Endereco.Complemento.clear();
  prestador.Endereco.xMunicipio = timbre.Municipio;
  prestador.Endereco.UF = timbre.UF;
  prestador.Contato.Email.clear();
  prestador.Contato.Telefone = Texto(nota, "TelefoneTomador");
  prestador.IdentificacaoPrestador.InscricaoMunicipal = timbre.InscricaoMunicipal;
  prestador.IdentificacaoPrestador.CpfCnpj = timbre.CpfCnpj;

  TDadosTomador& tomador = n.Tomador;
  tomador.RazaoSocial = Texto(nota, "ClienteNomeRazaoSocial");
  tomador.IdentificacaoTomador.InscricaoMunicipal = Texto(nota, "ClienteInscricaoMunicipal");
  tomador.IdentificacaoTomador.CpfCnpj = Texto(nota, "ClienteCNPJCPF");
  tomador.Endereco.TipoLogradouro.clear();
  tomador.Endereco.Endereco = Texto(nota, "ClienteEndereco");
  tomador.Endereco.Numero = Texto(nota, "ClienteNumeroLogradouro");
  tomador.Endereco.Complemento.clear();
  tomador.Endereco.TipoBairro.clear();
  tomador.Endereco.Bairro = Texto(nota, "ClienteBairro");
  tomador.Endereco.CodigoMunicipio = "0";
  tomador.Endereco.xMunicipio = Texto(nota, "ClienteCidade");
  tomador.Endereco.UF = Texto(nota, "ClienteUF");
  tomador.Endereco.CEP = Texto(nota, "ClienteCEP");
  tomador.Contato.Email = Texto(nota, "ClienteEmail");
  tomador.Contato.Telefone = Texto(nota, "ClienteFone");

  TDadosServico& servico = n.Servico;
  TValores& v = servico.Valores;
  servico.CodigoCnae = Texto(nota, "CodigoAtividade");
  servico.CodigoMunicipio.clear();
  v.Aliquota = Decimal(nota, "Aliquota");
  if (Texto(nota, "ImpostoRetido") == "true") {
    v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    v.ValorIssRetido = Decimal(nota, "ISSQNCliente");
  } else {
    v.IssRetido = TnfseSituacaoTributaria::stNormal;
  }
  v.ValorPis = Decimal(nota, "Pis");
  v.ValorCofins = Decimal(nota, "Cofins");
  v.ValorInss = Decimal(nota, "Inss");
  v.ValorIr = Decimal(nota, "Irrf");
  v.ValorCsll = Decimal(nota, "Csll");
  v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = 0;
  servico.Discriminacao.clear();
  servico.CodigoTributacaoMunicipio = Texto(nota, "CodigoAtividade");

  LerItensNfse(nota);

  v.ValorIss = v.ValorServicos * v.Aliquota / 100;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                          v.ValorIssRetido + v.RetencoesFederais);
  v.BaseCalculo = v.ValorLiquidoNfse;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  LerCampoLink();
  return true;
}

void TNFSeR_SmarAPD::LerItensNfse(TNode ANotaFiscal) {
  TDadosServico& servico = NFSe->Servico;
  TValores& v = servico.Valores;
  servico.ItemServico.Clear();
  servico.Discriminacao.clear();
  v.ValorServicos = 0;
  for (const dfe::TOrvoXmlNode* itemNo : ANotaFiscal->Childrens().FindAllAnyNs("ITENS")) {
    TItemServicoCollectionItem& item = *servico.ItemServico.New();
    item.Quantidade = Decimal(itemNo, "Quantidade");
    item.ItemListaServico = Texto(itemNo, "CodigoAtividade");
    item.xItemListaServico = BuscarDescricaoServico(item.ItemListaServico);
    item.Descricao = TextoComQuebras(itemNo, "Servico");
    if (!servico.Discriminacao.empty()) servico.Discriminacao += FQuebradeLinha;
    servico.Discriminacao += item.Descricao;
    item.ValorUnitario = Decimal(itemNo, "ValorUnitario");
    item.ValorTotal = Decimal(itemNo, "ValorTotal");
    item.Aliquota = Decimal(itemNo, "Aliquota");
    item.Tributavel = TnfseSimNao::snSim;
    if (Texto(itemNo, "ImpostoRetido") == "true") {
      v.IssRetido = TnfseSituacaoTributaria::stRetencao;
      v.ValorIssRetido = Decimal(ANotaFiscal, "ISSQNCliente");
    } else {
      v.IssRetido = TnfseSituacaoTributaria::stNormal;
    }
    v.Aliquota = item.Aliquota;
    v.ValorServicos += item.ValorTotal;
  }
  if (!FQuebradeLinha.empty())
    servico.Discriminacao = foundation::SubstituirTextoRapido(servico.Discriminacao, FQuebradeLinha, "\r\n");
}

// ---- The RPS -------------------------------------------------------------------------------------

bool TNFSeR_SmarAPD::LerXmlRps(TNode ANode) {
  TNFSe& n = *NFSe;
  TDadosTomador& t = n.Tomador;
  TValores& v = n.Servico.Valores;
  // The schema's series and RPS number are whole numbers: digits only, any other text stops the reading.
  for (const char* tag : {"codseriedocumento", "numerort"}) {
    const std::string texto = Texto(ANode, tag);
    if (!texto.empty() && !foundation::ContemSoDigitos(texto)) CampoInvalido(ANode, tag, Filho(ANode, tag));
  }
  n.IdentificacaoRps.Serie = Texto(ANode, "codseriedocumento");
  n.IdentificacaoRps.Numero = Texto(ANode, "numerort");
  n.DataEmissaoRps = DataSmarAPD(ANode, "dataemissaort");
  n.Competencia = CompetenciaSmarAPD(Texto(ANode, "fatorgerador"));
  n.NaturezaOperacao = StrParaNaturezaOperacao(Texto(ANode, "codnaturezaoperacao"));
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(ANode, "inscricaomunicipalemissor");
  n.DataEmissao = DataSmarAPD(ANode, "dataemissao");
  t.RazaoSocial = Texto(ANode, "razaotomador");
  t.NomeFantasia = Texto(ANode, "nomefantasiatomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(ANode, "cpfcnpjtomador");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(ANode, "inscricaoestadualtomador");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(ANode, "inscricaomunicipaltomador");
  t.Endereco.CodigoMunicipio = Texto(ANode, "tppessoa") == "O" ? "9999999" : "0";
  t.Endereco.Endereco = Texto(ANode, "enderecotomador");
  t.Endereco.Numero = Texto(ANode, "numeroendereco");
  t.Endereco.xMunicipio = Texto(ANode, "cidadetomador");
  t.Endereco.UF = Texto(ANode, "estadotomador");
  t.Endereco.xPais = Texto(ANode, "paistomador");
  t.Endereco.CEP = Texto(ANode, "ceptomador");
  t.Endereco.Bairro = Texto(ANode, "bairrotomador");
  t.Contato.Telefone = Texto(ANode, "fonetomador");
  t.Contato.Email = Texto(ANode, "emailtomador");
  n.OutrasInformacoes = TextoComQuebras(ANode, "observacao");

  if (TNode faturas = Filho(ANode, "tbfatura")) {
    n.CondicaoPagamento.Parcelas.Clear();
    for (const dfe::TOrvoXmlNode* f : faturas->Childrens().FindAllAnyNs("fatura")) {
      TParcelasCollectionItem& p = *n.CondicaoPagamento.Parcelas.New();
      p.Parcela = Texto(f, "numfatura");
      p.DataVencimento = DataSmarAPD(f, "vencimentofatura");
      p.Valor = Decimal(f, "valorfatura");
    }
  }
  if (TNode servicos = Filho(ANode, "tbservico")) {
    n.Servico.ItemServico.Clear();
    for (const dfe::TOrvoXmlNode* s : servicos->Childrens().FindAllAnyNs("servico")) {
      TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
      item.Quantidade = Decimal(s, "quantidade");
      item.Descricao = TextoComQuebras(s, "descricao");
      item.CodServ = Texto(s, "codatividade");
      item.ValorUnitario = Decimal(s, "valorunitario");
      item.Aliquota = Decimal(s, "aliquota");
      // The writer writes "true", "false" or "i"; any letter case of "true" is a withholding.
      v.IssRetido = rtl::SameText(Texto(s, "impostoretido"), "true") ? TnfseSituacaoTributaria::stRetencao
                                                                     : TnfseSituacaoTributaria::stNormal;
      item.ValorTotal = item.Quantidade * item.ValorUnitario;
    }
  }
  n.Transportadora.xNomeTrans = Texto(ANode, "razaotransportadora");
  n.Transportadora.xCpfCnpjTrans = Texto(ANode, "cpfcnpjtransportadora");
  n.Transportadora.xEndTrans = Texto(ANode, "enderecotransportadora");
  v.ValorPis = Decimal(ANode, "pis");
  v.ValorCofins = Decimal(ANode, "cofins");
  v.ValorCsll = Decimal(ANode, "csll");
  v.ValorIr = Decimal(ANode, "irrf");
  v.ValorInss = Decimal(ANode, "inss");
  v.JustificativaDeducao = Texto(ANode, "descdeducoesconstrucao");
  v.ValorDeducoes = Decimal(ANode, "totaldeducoesconstrucao");
  return true;
}

}  // namespace orvo::nfse
