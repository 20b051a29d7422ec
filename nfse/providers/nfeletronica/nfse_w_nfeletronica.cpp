// nfse/providers/nfeletronica/nfse_w_nfeletronica.cpp — NFEletronica's RPS groups and its reading
// of the city's own NFS-e document.
#include "nfse/providers/nfeletronica/nfse_w_nfeletronica.h"

#include <stdexcept>

#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

void AnexarNFEletronica(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) { ANo.AppendChild(std::move(AFilho)); }

// A date of the city's document; an empty text is no date.
rtl::TDateTime DataNFEletronica(const std::string& ATexto) {
  const std::string texto = rtl::Trim(ATexto);
  return texto.empty() ? 0 : foundation::TextoLivreParaData(texto, "YYYY/MM/DD");
}

}  // namespace

// ---- The RPS -----------------------------------------------------------------------------------

void TNFSeW_NFEletronica::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  DivAliq100 = !Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  FormatoEmissao = tcDat;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  NrOcorrOutrasInformacoes = 1;
  NrOcorrInscMunTomador = 1;
  NrOcorrInscEstTomador = 1;
  NrOcorrFoneTomador = 1;
  NrOcorrEmailTomador = 1;
}

void TNFSeW_NFEletronica::DefinirIdRps() {
  NFSe->InfID.ID = foundation::FiltrarDigitos(NFSe->IdentificacaoRps.Numero) + NFSe->IdentificacaoRps.Serie;
}

TNFSeWClass::TNode TNFSeW_NFEletronica::GravarServico() {
  TNode no = NovoElemento("Servico");
  const TDadosServico& s = NFSe->Servico;
  AnexarNFEletronica(*no, GravarValores());
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#29", "ItemListaServico", 1, 5, 1,
                                     AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico),
                                     "Código do Item da Lista Prestação de Serviços"));
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#30", "CodigoCnae", 1, 7, 1, foundation::FiltrarDigitos(s.CodigoCnae),
                                     "Classificação Nacional de Atividades Econômicas"));
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#32", "Discriminacao", 1, 4000, 1, ComQuebraDoProvedor(s.Discriminacao),
                                     "Discriminação do Serviço"));
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, 1,
                                     foundation::FiltrarDigitos(s.CodigoMunicipio), "Código IBGE do município"));
  return no;
}

TNFSeWClass::TNode TNFSeW_NFEletronica::GravarValores() {
  TNode no = NovoElemento("Valores");
  const TValores& v = NFSe->Servico.Valores;
  auto dinheiro = [this, &no](const char* id, const char* tag, double valor, const char* rotulo) {
    AnexarNFEletronica(*no, GerarCampo(tcDe2, id, tag, 1, 15, 1, valor, rotulo));
  };
  dinheiro("#13", "ValorServicos", v.ValorServicos, "Valor do Serviço");
  dinheiro("#20", "IssRetido", v.ValorIssRetido, "Valor do ISS Retido");
  dinheiro("#18", "ValorIR", v.ValorIr, "Valor do IR");
  dinheiro("#15", "ValorPis", v.ValorPis, "Valor do PIS");
  dinheiro("#16", "ValorCofins", v.ValorCofins, "Valor do COFINS");
  dinheiro("#19", "ValorCsll", v.ValorCsll, "Valor do CSLL");
  dinheiro("#17", "ValorINSS", v.ValorInss, "Valor do INSS");
  dinheiro("#21", "ValorIss", v.ValorIss, "Valor do Imposto sobre Serviço");
  dinheiro("#24", "BaseCalculo", v.BaseCalculo, "Valor da Base de Cálculo do ISSQN");
  AnexarNFEletronica(*no, GerarCampo(FormatoAliq, "#25", "Aliquota", 1, 5, 1, AjustarAliquota(DivAliq100, v.Aliquota),
                                     "Alíquota"));
  dinheiro("#26", "ValorLiquidoNfse", v.ValorLiquidoNfse, "Valor Liquido da NFS-e");
  return no;
}

TNFSeWClass::TNode TNFSeW_NFEletronica::GravarTomador() {
  TNode no = TNFSeW_ABRASFv1::GravarTomador();
  // A note without a taker has no group to carry the payment condition.
  if (no) AnexarNFEletronica(*no, GravarCondicaoPagamentoTomador());
  return no;
}

TNFSeWClass::TNode TNFSeW_NFEletronica::GravarCondicaoPagamentoTomador() {
  const TCondicaoPagamento& c = NFSe->CondicaoPagamento;
  TNode no = NovoElemento("CondicaoPagamento");
  AnexarNFEletronica(*no, GerarCampo(tcDat, "#", "DataVencimento", 10, 10, 1, rtl::VarFromDateTime(c.DataVencimento),
                                     "Data de Vencimento"));
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#", "InstrucaoPagamento", 1, 1000, 1, c.InstrucaoPagamento,
                                     "Instrução de Pagamento"));
  AnexarNFEletronica(*no, GerarCampo(tcInt, "#", "CodigoVencimento", 3, 3, 1, c.CodigoVencimento,
                                     "Código de Vencimento"));
  return no;
}

TNFSeWClass::TNode TNFSeW_NFEletronica::GravarIdentificacaoTomador() {
  TNode no = NovoElemento("IdentificacaoTomador");
  const TIdentificacao& id = NFSe->Tomador.IdentificacaoTomador;
  if (!id.CpfCnpj.empty()) {
    // A CPF travels in "Cnpj" too.
    TNode doc = NovoElemento("CpfCnpj");
    AnexarNFEletronica(*doc, GerarCampo(tcStr, "#36", "Cnpj", 11, 14, 1, foundation::FiltrarDigitos(id.CpfCnpj),
                                        "CPF/CNPJ do Tomador"));
    AnexarNFEletronica(*no, std::move(doc));
  }
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#37", "InscricaoMunicipal", 1, 15, static_cast<int16_t>(NrOcorrInscMunTomador),
                                     id.InscricaoMunicipal, "Inscrição Municipal"));
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#38", "InscricaoEstadual", 1, 20, static_cast<int16_t>(NrOcorrInscEstTomador),
                                     id.InscricaoEstadual, "Inscrição Estadual"));
  return no;
}

TNFSeWClass::TNode TNFSeW_NFEletronica::GravarEndereco() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  // A complement alone does not make an address.
  if (e.Endereco.empty() && e.Numero.empty() && e.Bairro.empty() && e.CodigoMunicipio.empty() && e.UF.empty() &&
      e.CEP.empty()) {
    return nullptr;
  }
  TNode no = NovoElemento("Endereco");
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#39", "Logradouro", 1, 60, 1, e.Endereco, "Logradouro"));
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#40", "Numero", 1, 60, 1, e.Numero, "Número do Logradouro"));
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#42", "Bairro", 1, 60, 1, e.Bairro, "Bairro"));
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#43", "CodigoMunicipio", 7, 7, 1, foundation::FiltrarDigitos(e.CodigoMunicipio),
                                     "Código IBGE do município"));
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#44", "Uf", 2, 2, 1, e.UF, "Sigla da UF"));
  AnexarNFEletronica(*no, GerarCampo(tcStr, "#45", "Cep", 8, 8, 1, foundation::FiltrarDigitos(e.CEP), "CEP"));
  return no;
}

// ---- The NFS-e ---------------------------------------------------------------------------------

bool TNFSeR_NFEletronica::LerXml() {
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  Owner().ConfigGeral().DetalharServico = false;
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml não carregado.");
  CarregarIniParamsTab(true);
  Arquivo = NormatizarXml(Arquivo);
  tpXML = Arquivo.find("</NFSE>") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  AnalisarArquivo();
  TNode raiz = Document().Root();
  if (!raiz) throw std::runtime_error("Arquivo xml vazio.");
  NFSe->tpXML = tpXML;
  if (tpXML == TtpXML::txmlRPS) return FecharXml(LerXmlRps(raiz));
  const bool lido = LerXmlNfse(raiz);
  Owner().ConfigGeral().DetalharServico = true;
  return FecharXml(lido);
}

bool TNFSeR_NFEletronica::LerXmlNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  const auto decimal = [this](TNode no, std::string_view nome) { return Decimal(no, nome); };
  if (TNode nf = Filho(ANode, "NF")) {
    n.Numero = Texto(nf, "Numero");
    n.DataEmissao = DataNFEletronica(Texto(nf, "Data_Emissao"));
    n.IdentificacaoRps.Numero = Texto(nf, "Referencia");
    n.Servico.ItemListaServico = PadronizarItemServico(Texto(nf, "codigo_servico"));
    n.Servico.xItemListaServico = BuscarDescricaoServico(n.Servico.ItemListaServico);
  }
  if (TNode totais = Filho(ANode, "Totais")) {
    v.ValorServicos = decimal(totais, "Valor_Total");
    v.ValorDeducoes = decimal(totais, "Deducao_Base");
    v.ValorIss = decimal(totais, "ISS_incluso");
  }
  // The document's ISS rate, when it gives one; the withholding group's rate stands over it.
  if (Filho(ANode, "aliq_iss")) v.Aliquota = decimal(ANode, "aliq_iss");
  if (TNode retencao = Filho(ANode, "Retencao")) {
    v.Aliquota = decimal(retencao, "ISS");
    v.AliquotaIr = decimal(retencao, "IRRF");
    v.AliquotaPis = decimal(retencao, "PIS");
    v.AliquotaCofins = decimal(retencao, "COFINS");
    v.AliquotaCsll = decimal(retencao, "CSLL");
    v.AliquotaInss = decimal(retencao, "INSS");
  }
  TCondicaoPagamento& c = n.CondicaoPagamento;
  c.InstrucaoPagamento = Texto(ANode, "InstrucaoPagamento");
  c.DataCriacao = DataNFEletronica(Texto(ANode, "dt_cria"));
  c.DataVencimento = DataNFEletronica(Texto(ANode, "dt_vecto"));
  c.QtdParcela = Inteiro(ANode, "num_parc");
  if (TNode p = Filho(ANode, "Prestador")) {
    TDadosPrestador& pr = n.Prestador;
    pr.RazaoSocial = Texto(p, "Nome");
    pr.IdentificacaoPrestador.CpfCnpj = Texto(p, "CNPJ");
    pr.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipal");
    pr.IdentificacaoPrestador.InscricaoEstadual = Texto(p, "InscricaoEstadual");
    pr.Endereco.Endereco = Texto(p, "xLgr");
    pr.Endereco.Numero = Texto(p, "Numero");
    pr.Endereco.Complemento = Texto(p, "Complemento");
    pr.Endereco.Bairro = Texto(p, "Bairro");
    pr.Endereco.xMunicipio = Texto(p, "Municipio");
    pr.Endereco.UF = Texto(p, "UF");
    pr.Contato.Email = Texto(p, "Email");
  }
  if (TNode t = Filho(ANode, "Tomador")) {
    TDadosTomador& to = n.Tomador;
    to.RazaoSocial = Texto(t, "Nome");
    to.IdentificacaoTomador.CpfCnpj = Texto(t, "CNPJ");
    to.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "Inscr_Municipal");
    to.IdentificacaoTomador.InscricaoEstadual = Texto(t, "Inscr_Estadual");
    to.Endereco.Endereco = Texto(t, "xLgr");
    to.Endereco.Numero = Texto(t, "numero");
    to.Endereco.Complemento = Texto(t, "complemento");
    to.Endereco.Bairro = Texto(t, "bairro");
    to.Endereco.xMunicipio = Texto(t, "municipio");
    to.Endereco.UF = Texto(t, "UF");
    to.Contato.Email = Texto(t, "email_tomador");
  }
  if (TNode servico = Filho(ANode, "servico")) {
    n.Servico.ItemServico.Clear();
    for (TNode item : servico->Childrens().FindAll("item")) {
      TItemServicoCollectionItem& novo = *n.Servico.ItemServico.New();
      novo.Quantidade = decimal(item, "qtde");
      novo.Unidade = Texto(item, "unid");
      novo.Descricao = foundation::SubstituirTextoRapido(Texto(item, "descricao"), FQuebradeLinha, "\r\n");
      novo.ValorUnitario = decimal(item, "valor_unit");
      novo.ValorTotal = decimal(item, "valor");
    }
  }
  n.Assinatura = Texto(ANode, "Assinatura");
  v.ValorLiquidoNfse =
      v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

void TNFSeR_NFEletronica::LerSecaoCondicaoPagamento(const rtl::TMemIniFile& AINIRec) {
  constexpr const char* kSecao = "CondicaoPagamento";
  if (!AINIRec.SectionExists(kSecao)) return;
  TCondicaoPagamento& c = NFSe->CondicaoPagamento;
  c.DataVencimento =
      foundation::TextoParaDataHoraOuPadrao(AINIRec.ReadString(kSecao, "DataVencimento", ""), "DD/MM/YYYY", rtl::Date());
  c.InstrucaoPagamento = AINIRec.ReadString(kSecao, "InstrucaoPagamento", "");
  c.CodigoVencimento = AINIRec.ReadInteger(kSecao, "CodigoVencimento", 0);
}

}  // namespace orvo::nfse
