// nfse/providers/nfeletronica/nfse_w_nfeletronica.cpp — NFEletronica's RPS groups and its reading
// of the city's own NFS-e document.
#include "nfse/providers/nfeletronica/nfse_w_nfeletronica.h"

#include <stdexcept>

#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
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

namespace {

// The payment condition, the taker's last child.
TNFSeWClass::TNode GravarCondicaoPagamentoTomador(TNFSeW_ABRASFv1& w) {
  const TCondicaoPagamento& c = w.NFSe->CondicaoPagamento;
  TNFSeWClass::TNode no = w.NovoElemento("CondicaoPagamento");
  AnexarNFEletronica(*no, w.GerarCampo(tcDat, "#", "DataVencimento", 10, 10, 1, rtl::VarFromDateTime(c.DataVencimento),
                                       "Data de Vencimento"));
  AnexarNFEletronica(*no, w.GerarCampo(tcStr, "#", "InstrucaoPagamento", 1, 1000, 1, c.InstrucaoPagamento,
                                       "Instrução de Pagamento"));
  AnexarNFEletronica(*no, w.GerarCampo(tcInt, "#", "CodigoVencimento", 3, 3, 1, c.CodigoVencimento,
                                       "Código de Vencimento"));
  return no;
}

}  // namespace

void AjustarEscritaNFEletronica(TNFSeW_ABRASFv1& AEscritor) {
  TNFSeW_ABRASFv1& w = AEscritor;
  w.FormaIdRps = {""};  // the digits of the RPS number followed by its series
  w.DivAliq100 = !w.Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  w.FormatoEmissao = tcDat;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  w.NrOcorrOutrasInformacoes = 1;
  w.NrOcorrInscMunTomador = 1;
  w.NrOcorrInscEstTomador = 1;
  w.NrOcorrFoneTomador = 1;
  w.NrOcorrEmailTomador = 1;
  using W = TNFSeW_ABRASFv1;
  // "Servico": no municipal taxation code, no complementary information, no items; the CNAE always,
  // a longer description.
  w.NrOcorrCodigoCnae = 1;
  w.CamposServico.Manter({"Valores", "ItemListaServico", "CodigoCnae", "Discriminacao", "CodigoMunicipio"});
  w.CamposServico.Campo("Discriminacao").Max = 4000;
  // "Valores": every value always, "IssRetido" as the withheld amount, "ValorIR" and "ValorINSS".
  w.CamposValores.Manter({"ValorServicos", "IssRetido", "ValorIr", "ValorPis", "ValorCofins", "ValorCsll", "ValorInss",
                          "ValorIss", "BaseCalculo", "Aliquota", "ValorLiquidoNfse"});
  w.CamposValores.Substituir("IssRetido",
                             {.Chave = "IssRetido", .Tag = "IssRetido", .Id = "#20", .Tipo = tcDe2, .Max = 15,
                              .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.Valores.ValorIssRetido; },
                              .Descricao = "Valor do ISS Retido"});
  for (const auto& campo : w.CamposValores.Campos()) {
    auto& sempre = w.CamposValores.Campo(campo.Chave);
    sempre.OcorrenciaDaOpcao = nullptr;
    sempre.Ocorrencia = 1;
  }
  w.CamposValores.Campo("ValorIr").Tag = "ValorIR";
  w.CamposValores.Campo("ValorInss").Tag = "ValorINSS";
  // "Tomador": the payment condition as its last child; the document always as "Cnpj" (a CPF too),
  // no NIF; the address with "Logradouro", no complement and no country, every field always.
  w.CamposTomador.Acrescentar({.Chave = "CondicaoPagamento", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                                 no.AppendChild(GravarCondicaoPagamentoTomador(e));
                               }});
  w.CamposIdentificacaoTomador.Substituir(
      "CpfCnpj", {.Chave = "CpfCnpj", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                    const std::string& documento = e.NFSe->Tomador.IdentificacaoTomador.CpfCnpj;
                    if (documento.empty()) return;
                    TNFSeWClass::TNode grupo = e.NovoElemento("CpfCnpj");
                    grupo->AppendChild(e.GerarCampo(tcStr, "#36", "Cnpj", 11, 14, 1,
                                                    foundation::FiltrarDigitos(documento), "CPF/CNPJ do Tomador"));
                    no.AppendChild(std::move(grupo));
                  }});
  w.CamposIdentificacaoTomador.Remover("Nif");
  w.CamposEndereco.Manter({"Endereco", "Numero", "Bairro", "CodigoMunicipio", "Uf", "Cep"});
  w.CamposEndereco.Substituir(
      "Endereco", {.Chave = "Logradouro", .Tag = "Logradouro", .Id = "#39", .Max = 60,
                   .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.Endereco; },
                   .Descricao = "Logradouro"});
  w.CamposEndereco.Campo("Numero").Max = 60;
  for (const auto& campo : w.CamposEndereco.Campos()) w.CamposEndereco.Campo(campo.Chave).Ocorrencia = 1;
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
  // A missing or blank due date is the day's; one that is there must be a date (never the day's in
  // its place), the due code a number.
  ini::LerSecaoDoIni(AINIRec, kSecao,
                     {
                         ini::LidoPor("DataVencimento",
                                      [&c](const std::string* v) {
                                        if (v == nullptr || ini::EmBranco(*v)) {
                                          c.DataVencimento = rtl::Date();
                                          return;
                                        }
                                        try {
                                          c.DataVencimento = foundation::TextoParaDataHora(rtl::Trim(*v), "DD/MM/YYYY");
                                        } catch (const rtl::EConvertError&) {
                                          throw ini::ValorIlegivel("não é uma data válida");
                                        }
                                      }),
                         ini::Texto("InstrucaoPagamento", c.InstrucaoPagamento, ini::Lado::Leitura),
                         ini::Inteiro("CodigoVencimento", c.CodigoVencimento, ini::Lado::Leitura),
                     });
}

}  // namespace orvo::nfse
