// NFEletronica: the RPS as the writer writes it, the city's own NFS-e document read into a note, and
// the provider against an NFEletronica city on the loopback service (SOAP 1.1, "ws:" bodies with the
// token first or last, the plain TLS port): the requests as the city unpacks them, the result texts
// it answers, the checks that send nothing and the tokens only on the wire.
#include "nfse/providers/nfeletronica/nfse_provider_nfeletronica.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>

#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace nfeletronica {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kCaminho = "/nfeletronica/ws";
const std::string kNick = "nick&1";
const std::string kPass = "p<a>ss";

// A note of a company in Sao Paulo to a company taker.
void PreencherNotaNFEletronica(TNFSe& n) {
  n.IdentificacaoRps.Numero = "00123";
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.Endereco.Endereco = "Rua das Flores";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Complemento = "Sala 2";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CEP = "01001-000";
  n.Servico.ItemListaServico = "0105";
  n.Servico.CodigoCnae = "6209-1/00";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.Discriminacao = "Suporte";
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.ValorIssRetido = 20;
  n.Servico.Valores.ValorIss = 20;
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.BaseCalculo = 1000;
  n.Servico.Valores.ValorLiquidoNfse = 980;
  n.CondicaoPagamento.DataVencimento = rtl::EncodeDate(2027, 1, 10);
  n.CondicaoPagamento.InstrucaoPagamento = "Boleto";
  n.CondicaoPagamento.CodigoVencimento = 5;
}

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteNFEletronica : public ::testing::Test {
 protected:
  LeiauteNFEletronica() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proNFEletronica, TVersaoNFSe::ve100);
  }
  std::string Rps(TNFSe& n) { return DocumentoDoEscritor(nfse, n); }
  TOrvoNFSeX nfse;
};

TEST_F(LeiauteNFEletronica, TheRpsWithItsOwnGroups) {
  TNFSe n;
  PreencherNotaNFEletronica(n);
  const std::string rps = Rps(n);
  EXPECT_EQ(n.InfID.ID, "00123A");
  for (const char* trecho :
       {"<InfRps Id=\"00123A\">", "<DataEmissao>2026-12-14</DataEmissao>",
        "<Servico><Valores><ValorServicos>1000.00</ValorServicos><IssRetido>20.00</IssRetido><ValorIR>0.00</ValorIR>"
        "<ValorPis>0.00</ValorPis><ValorCofins>0.00</ValorCofins><ValorCsll>0.00</ValorCsll><ValorINSS>0.00</ValorINSS>"
        "<ValorIss>20.00</ValorIss><BaseCalculo>1000.00</BaseCalculo><Aliquota>0.0200</Aliquota>"
        "<ValorLiquidoNfse>980.00</ValorLiquidoNfse></Valores><ItemListaServico>1.05</ItemListaServico>"
        "<CodigoCnae>6209100</CodigoCnae><Discriminacao>Suporte</Discriminacao>"
        "<CodigoMunicipio>3550308</CodigoMunicipio></Servico>",
        "<Endereco><Logradouro>Rua das Flores</Logradouro><Numero>10</Numero><Bairro>Centro</Bairro>"
        "<CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf><Cep>01001000</Cep></Endereco>",
        "<CondicaoPagamento><DataVencimento>2027-01-10</DataVencimento><InstrucaoPagamento>Boleto"
        "</InstrucaoPagamento><CodigoVencimento>005</CodigoVencimento></CondicaoPagamento></Tomador>"})
    EXPECT_NE(rps.find(trecho), std::string::npos) << trecho << "\n" << rps;
}

TEST_F(LeiauteNFEletronica, TheTakerAsEachCaseMakesIt) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> presentes, ausentes;
  };
  const Caso casos[] = {
      {"an 11-digit CPF travels as Cnpj",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; },
       {"<IdentificacaoTomador><CpfCnpj><Cnpj>12345678909</Cnpj></CpfCnpj><InscricaoMunicipal></InscricaoMunicipal>"
        "<InscricaoEstadual></InscricaoEstadual></IdentificacaoTomador>"},
       {"<Cpf>", "<Nif>"}},
      {"an address of only a complement is no address",
       [](TNFSe& n) {
         n.Tomador.Endereco = TEndereco{};
         n.Tomador.Endereco.Complemento = "Sala 2";
       },
       {"<RazaoSocial>Cliente</RazaoSocial>"},
       {"<Endereco>", "Sala 2"}},
      {"no complement is ever written", [](TNFSe&) {}, {"<Logradouro>"}, {"<Complemento>"}},
      {"the rate as given with NaoDividir100 unset is a fraction", [](TNFSe&) {}, {"<Aliquota>0.0200</Aliquota>"}, {}},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaNFEletronica(n);
    c.ajustar(n);
    const std::string rps = Rps(n);
    for (const char* p : c.presentes) EXPECT_NE(rps.find(p), std::string::npos) << c.nome << "\n" << rps;
    for (const char* a : c.ausentes) EXPECT_EQ(rps.find(a), std::string::npos) << c.nome << "\n" << rps;
  }
}

TEST_F(LeiauteNFEletronica, AnIniWithoutInstalmentsHasNoPaymentSectionAndReadsBackUnchanged) {
  TNFSe n;
  PreencherNotaNFEletronica(n);
  const std::string ini = nfse.Provider()->GerarIni(n);
  EXPECT_EQ(ini.find("[CondicaoPagamento]"), std::string::npos) << ini;
  TNFSe lida;
  lida.CondicaoPagamento.InstrucaoPagamento = "antes";
  lida.CondicaoPagamento.CodigoVencimento = 7;
  ASSERT_TRUE(nfse.Provider()->LerIni(ini, lida));
  EXPECT_EQ(lida.CondicaoPagamento.InstrucaoPagamento, "antes");
  EXPECT_EQ(lida.CondicaoPagamento.CodigoVencimento, 7);
}

// The payment section of the form: a due date that is no date or a due code that is no number
// stops the reading naming its key, never the day's date or a 0 in its place; a blank due date is
// the day's.
TEST_F(LeiauteNFEletronica, AnUnreadableDueDateOrCodeOfTheIniFormIsRefused) {
  const struct {
    const char* chaves;
    const char* erro;
  } casos[] = {
      {"DataVencimento=31/02/2027", "[CondicaoPagamento] DataVencimento=\"31/02/2027\": não é uma data válida"},
      {"DataVencimento=dez dias", "[CondicaoPagamento] DataVencimento=\"dez dias\": não é uma data válida"},
      {"DataVencimento=10/01/2027\nCodigoVencimento=5x",
       "[CondicaoPagamento] CodigoVencimento=\"5x\": não é um número inteiro"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    const std::string ini = std::string("[CondicaoPagamento]\n") + c.chaves + "\n";
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse.Provider()->LerIni(ini, n); }), c.erro) << c.chaves;
  }
  TNFSe lida;
  ASSERT_TRUE(nfse.Provider()->LerIni("[CondicaoPagamento]\nDataVencimento=10/01/2027\nCodigoVencimento=005\n", lida));
  EXPECT_DOUBLE_EQ(lida.CondicaoPagamento.DataVencimento, rtl::EncodeDate(2027, 1, 10));
  EXPECT_EQ(lida.CondicaoPagamento.CodigoVencimento, 5);
  TNFSe branca;
  ASSERT_TRUE(nfse.Provider()->LerIni("[CondicaoPagamento]\nDataVencimento= \nCodigoVencimento=\n", branca));
  EXPECT_DOUBLE_EQ(branca.CondicaoPagamento.DataVencimento, rtl::Date());
  EXPECT_EQ(branca.CondicaoPagamento.CodigoVencimento, 0);
}

// The city's NFS-e document, with the groups each case leaves out.
std::string DocumentoNFEletronica(const std::string& numero, bool comRetencao = true, int itens = 3) {
  std::string servico = "<servico>";
  for (int i = 1; i <= itens; ++i)
    servico += "<item><qtde>" + std::to_string(i) + "</qtde><unid>H</unid><descricao>Hora " + std::to_string(i) +
               ";extra</descricao><valor_unit>100.50</valor_unit><valor>" + std::to_string(i * 100) + "</valor></item>";
  servico += "</servico>";
  return "<NFSE><NF><Numero>" + numero + "</Numero><Data_Emissao>2026-12-14</Data_Emissao><Referencia>123</Referencia>"
         "<codigo_servico>105</codigo_servico></NF><Totais><Valor_Total>1000.00</Valor_Total>"
         "<Deducao_Base>50.00</Deducao_Base><ISS_incluso>20.00</ISS_incluso></Totais>" +
         std::string(comRetencao ? "<Retencao><ISS>2.00</ISS><IRRF>1.50</IRRF><PIS>0.65</PIS><COFINS>3.00</COFINS>"
                                   "<CSLL>1.00</CSLL><INSS>11.00</INSS></Retencao>"
                                 : "") +
         "<dt_vecto>2027-01-10</dt_vecto><num_parc>1</num_parc><Prestador><Nome>Loja</Nome><CNPJ>11222333000181</CNPJ>"
         "<Numero>5</Numero></Prestador><Tomador><Nome>Cliente</Nome><CNPJ>12345678000195</CNPJ><numero>10</numero>"
         "<Numero>99</Numero></Tomador>" + servico + "</NFSE>";
}

TEST_F(LeiauteNFEletronica, TheCitysDocumentIsReadIntoTheNoteWithoutEmptyingIt) {
  struct Caso {
    const char* nome;
    bool retencao;
    int itens;
    double aliquotaPis;
  };
  const Caso casos[] = {{"with the withholding group", true, 3, 0.65}, {"without it the rates stay", false, 3, 9.9},
                        {"one item", true, 1, 0.65}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    n.Servico.Valores.AliquotaPis = 9.9;
    n.OutrasInformacoes = "mantida";
    TtpXML tipo{};
    std::string tratado;
    ASSERT_TRUE(nfse.Provider()->LerXML(DocumentoNFEletronica("701", c.retencao, c.itens), n, tipo, tratado));
    EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(n.Numero, "701");
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2026, 12, 14));
    EXPECT_EQ(n.IdentificacaoRps.Numero, "123");
    EXPECT_EQ(n.OutrasInformacoes, "mantida");
    EXPECT_DOUBLE_EQ(n.Servico.Valores.AliquotaPis, c.aliquotaPis);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 950);
    EXPECT_EQ(n.Prestador.Endereco.Numero, "5");
    EXPECT_EQ(n.Tomador.Endereco.Numero, "10");
    EXPECT_EQ(n.CondicaoPagamento.DataVencimento, rtl::EncodeDate(2027, 1, 10));
    ASSERT_EQ(n.Servico.ItemServico.Count(), c.itens);
    EXPECT_EQ(n.Servico.ItemServico.Items(0)->Descricao, "Hora 1\r\nextra");
    EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->ValorUnitario, 100.5);
  }
}

// ---- The provider and its city -------------------------------------------------------------------

// The request as an NFEletronica city reads it: the operation, its action, the tokens where the
// operation wants them; the message kept is the operation, a line break and the body without the
// tokens (the batch of "ws:doc" for the upload).
std::string DesempacotarNFEletronica(const RecordedRequest& r, std::string& motivo) {
  const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
  if (g.versaoSoap != 11) return motivo = "SOAP version", "";
  if (!g.sujeitoCertificado.empty()) return motivo = "client certificate", "";
  if (g.elemento.rfind("ws:", 0) != 0 || g.localNameSpace != orvo::testing::LocalDoNameSpace::NoEnvelope ||
      r.body.find(std::string("xmlns:ws=\"") + kNFEletronicaServico + "\"") == std::string::npos)
    return motivo = "operation element " + g.elemento, "";
  const std::string operacao = g.elemento.substr(3);
  if (g.soapAction != std::string(kNFEletronicaServico) + "/" + operacao) return motivo = "SOAP action", "";
  std::smatch m;
  const std::regex re("<" + g.elemento + ">(.*)</" + g.elemento + ">");
  if (!std::regex_search(r.body, m, re)) return motivo = "no operation content", "";
  const std::string conteudo = m[1].str();
  std::smatch t;
  static const std::regex reToken("<ws:token_nick>([^<]*)</ws:token_nick><ws:token_pass>([^<]*)</ws:token_pass>");
  if (!std::regex_search(conteudo, t, reToken)) return motivo = "no token", "";
  std::string m1, m2;
  if (orvo::testing::DecodificarTextoXml(t[1].str(), m1) != kNick ||
      orvo::testing::DecodificarTextoXml(t[2].str(), m2) != kPass)
    return motivo = "token refused", "";
  const bool primeiro = t.position(0) == 0;
  const bool ultimo = static_cast<size_t>(t.position(0) + t.length(0)) == conteudo.size();
  if (operacao == "ConsultaXmlNota" ? !primeiro : !ultimo) return motivo = "token out of place", "";
  std::string dados = conteudo.substr(0, static_cast<size_t>(t.position(0))) +
                      conteudo.substr(static_cast<size_t>(t.position(0) + t.length(0)));
  if (operacao == "UploadArquivo") {
    if (dados.rfind("<ws:doc>", 0) != 0 || dados.size() < 17) return motivo = "no ws:doc", "";
    dados = dados.substr(8, dados.size() - 17);
    try {
      dfe::TOrvoXmlDocument doc;
      doc.LoadFromXml(dados);
      if (doc.Root()->LocalName() != "EnviarLoteRpsEnvio") return motivo = "batch", "";
    } catch (const std::exception& e) {
      return motivo = e.what(), "";
    }
  }
  return operacao + "\n" + dados;
}

class NFEletronicaNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar() {
    TabelaMunicipal t;
    t.provedor = "NFEletronica";
    t.homologacao["Recepcionar"] = cidade.UrlSemCertificado(kCaminho);
    t.producao["Recepcionar"] = cidade.UrlSemCertificado(kCaminho);
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = kNick;
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = kPass;
    nfse.Configuracoes().WebServices().Salvar = true;
    OperacaoPropria op;
    op.caminho = kCaminho;
    op.desempacotar = DesempacotarNFEletronica;
    cidade.OferecerProprio(op, {[this](const std::string& mensagem) {
                             const std::string operacao = mensagem.substr(0, mensagem.find('\n'));
                             return orvo::testing::RespostaSoap(
                                 11, operacao + "Response", std::string("xmlns=\"") + kNFEletronicaServico + "\"",
                                 operacao + "Result", respostas[operacao], Carga::Escapada);
                           }});
  }
  std::vector<std::string> Dados(const std::string& operacao) {
    std::vector<std::string> r;
    for (const std::string& m : cidade.Mensagens(kCaminho))
      if (m.rfind(operacao + "\n", 0) == 0) r.push_back(m.substr(operacao.size() + 1));
    return r;
  }
  void Emitir() {
    nfse.NotasFiscais().Clear();
    PreencherNotaNFEletronica(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("12", TmodoEnvio::meLoteAssincrono, false);
  }
  void ConsultarLink(const std::string& numero, int rps) {
    TInfConsultaLinkNFSe inf;
    inf.NumeroNFSe = numero;
    inf.NumeroRps = rps;
    nfse.ConsultarLinkNFSe(inf);
  }
  void Cancelar(const std::string& numero, const std::string& motivo = "A & B <x>") {
    TInfCancelamento inf;
    inf.NumeroNFSe = numero;
    inf.CodCancelamento = "1";
    inf.MotCancelamento = motivo;
    nfse.CancelarNFSe(inf);
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  std::map<std::string, std::string> respostas;
};

// Each request's body as the city unpacks it; the tokens are masked in the saved copies.
TEST_F(NFEletronicaNaPrefeitura, EachRequestAsTheCityReadsIt) {
  Preparar();
  respostas["UploadArquivo"] = "5521";
  respostas["Consulta_Ref_Detalhe"] = "NF 5521 EMITIDA";
  respostas["ConsultaXmlNota"] = "<XML>" + DocumentoNFEletronica("5521") + "</XML>";
  respostas["Consulta_Link"] = "https://www.nfeletronica.com.br/nota?a=1&b=2";
  respostas["Cancela_NFe"] = "";
  Emitir();
  nfse.ConsultarNFSePorRps("123", "A", "1");
  nfse.ConsultarNFSePorNumero("5.521");
  ConsultarLink("5521", 123);
  Cancelar("5521");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lote = Dados("UploadArquivo");
  ASSERT_EQ(lote.size(), 1u);
  EXPECT_EQ(lote[0].rfind("<EnviarLoteRpsEnvio xmlns=\"https://www.nfeletronica.com.br/nfse\"><LoteRps Id=\"12\">", 0),
            0u)
      << lote[0];
  EXPECT_EQ(Dados("Consulta_Ref_Detalhe"), std::vector<std::string>{"<ws:referencia>123</ws:referencia>"});
  EXPECT_EQ(Dados("ConsultaXmlNota"), std::vector<std::string>{"<ws:numNota>5521</ws:numNota>"});
  EXPECT_EQ(Dados("Consulta_Link"),
            std::vector<std::string>{"<ws:referencia>123</ws:referencia><ws:num_NF>5521</ws:num_NF>"});
  EXPECT_EQ(Dados("Cancela_NFe"),
            std::vector<std::string>{"<ws:nNF>5521</ws:nNF><ws:motivo>A &amp; B &lt;x&gt;</ws:motivo>"});
  EXPECT_EQ(nfse.WebService().Emite().NumeroNota, "5521");
  EXPECT_EQ(nfse.WebService().ConsultaNFSeporRps().NumeroNota, "5521");
  EXPECT_EQ(nfse.WebService().ConsultaLinkNFSe().Link, "https://www.nfeletronica.com.br/nota?a=1&b=2");
  int salvos = 0;
  for (const std::string& e : ArquivosSalvos(pasta.path(), "-soap")) {
    EXPECT_EQ(e.find("nick&amp;1"), std::string::npos);
    EXPECT_EQ(e.find("p&lt;a"), std::string::npos);
    if (e.find("<ws:token_nick>********</ws:token_nick><ws:token_pass>********</ws:token_pass>") != std::string::npos)
      ++salvos;
  }
  EXPECT_EQ(salvos, 5);
}

const std::string kSemConfirmacao =
    "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 5521";

// A cancellation is confirmed only by the note asked for in the result: an empty result, a
// document of no note or of another note confirms nothing.
TEST_F(NFEletronicaNaPrefeitura, OnlyTheCancelledNoteItselfConfirmsTheCancellation) {
  const std::string semDocumento = kSemConfirmacao + " com o seu documento (NFSE com o número em NF).";
  const struct {
    const char* nome;
    std::string resultado;
    Mensagens erros;
  } casos[] = {
      {"the note asked for", DocumentoNFEletronica("5521"), {}},
      {"the note inside XML", "<XML>" + DocumentoNFEletronica("05521") + "</XML>", {}},
      {"another note", DocumentoNFEletronica("777"),
       {{"X204", kSemConfirmacao + " com o seu documento: o documento devolvido é da NFS-e 777."}}},
      {"an element of no note", "<ok/>", {{"X204", semDocumento}}},
      {"a note without its number", "<NFSE><Totais/></NFSE>", {{"X204", semDocumento}}},
  };
  Preparar();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    respostas["Cancela_NFe"] = c.resultado;
    Cancelar("5521");
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
    EXPECT_EQ(r.SucessoCanc, c.erros.empty());
  }
}

// The result texts of each service as the city answers them.
TEST_F(NFEletronicaNaPrefeitura, TheResultTextsOfEachService) {
  struct Caso {
    const char* operacao;
    std::string texto;
    Mensagens erros;
    std::string numero, situacao, link;
  };
  const Caso casos[] = {
      {"UploadArquivo", "123", {}, "123", "", ""},
      {"UploadArquivo", "Lote invalido", {{"", "Lote invalido"}}, "0", "", ""},
      {"UploadArquivo", "0", {{"", "0"}}, "0", "", ""},
      {"UploadArquivo", "-5", {{"", "-5"}}, "0", "", ""},
      {"UploadArquivo", "", {{"X201", "WebService retornou um XML vazio."}}, "0", "", ""},
      {"Consulta_Ref_Detalhe", "NF 5521 EMITIDA", {}, "5521", "NF 5521 EMITIDA", ""},
      {"Consulta_Ref_Detalhe", "RPS nao encontrado", {{"", "RPS nao encontrado"}}, "", "", ""},
      {"Consulta_Link", "https://www.nfeletronica.com.br/v?a=1&b=2", {}, "", "",
       "https://www.nfeletronica.com.br/v?a=1&b=2"},
      {"Consulta_Link", "Nota nao encontrada", {{"", "Nota nao encontrada"}}, "", "", "Nota nao encontrada"},
      {"Consulta_Link", "998877", {}, "", "", "998877"},
      {"Cancela_NFe", "Nota cancelada com sucesso", {{"", "Nota cancelada com sucesso"}}, "", "", ""},
      {"Cancela_NFe", "", {{"X204", kSemConfirmacao + " com o seu documento (NFSE com o número em NF)."}}, "", "", ""},
  };
  Preparar();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.operacao) + " \"" + c.texto + "\"");
    respostas[c.operacao] = c.texto;
    const TNFSeWebserviceResponse* r = nullptr;
    const std::string op = c.operacao;
    if (op == "UploadArquivo") {
      Emitir();
      r = &nfse.WebService().Emite();
    } else if (op == "Consulta_Ref_Detalhe") {
      nfse.ConsultarNFSePorRps("123", "A", "1");
      r = &nfse.WebService().ConsultaNFSeporRps();
    } else if (op == "Consulta_Link") {
      ConsultarLink("5521", 123);
      r = &nfse.WebService().ConsultaLinkNFSe();
    } else {
      respostas["ConsultaXmlNota"] = "";
      Cancelar("5521");
      r = &nfse.WebService().CancelaNFSe();
    }
    EXPECT_EQ(ErrosDaResposta(*r), c.erros);
    EXPECT_EQ(r->Sucesso, c.erros.empty());
    if (op != "Cancela_NFe" && op != "Consulta_Link") {
      EXPECT_EQ(r->NumeroNota, c.numero);
    }
    if (op == "Consulta_Ref_Detalhe") {
      EXPECT_EQ(r->Situacao, c.situacao);
    }
    if (op == "Consulta_Link") {
      EXPECT_EQ(r->Link, c.link);
    }
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// Two NFS-e in the reply: the one of a note of the list updates it, the other is added; both saved.
TEST_F(NFEletronicaNaPrefeitura, TheQueryByNumberKeepsEachNfse) {
  Preparar();
  respostas["ConsultaXmlNota"] = "<XML>" + DocumentoNFEletronica("701") + DocumentoNFEletronica("702", true, 1) + "</XML>";
  nfse.NotasFiscais().Clear();
  TNFSe& existente = nfse.NotasFiscais().New()->NFSe();
  existente.Numero = "702";
  existente.OutrasInformacoes = "da lista";
  nfse.ConsultarNFSePorNumero("701");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), Mensagens{});
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  const TNotaFiscal* n701 = nfse.NotasFiscais().FindByNFSe("701");
  const TNotaFiscal* n702 = nfse.NotasFiscais().FindByNFSe("702");
  ASSERT_TRUE(n701 && n702 && n701 != n702);
  // The note of the list is updated, not emptied.
  EXPECT_EQ(n702->NFSe().OutrasInformacoes, "da lista");
  EXPECT_EQ(n702->NFSe().Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n701->NFSe().Servico.ItemServico.Count(), 3);
  EXPECT_FALSE(ArquivosSalvos(pasta.path(), "701-nfse.xml").empty());
  EXPECT_FALSE(ArquivosSalvos(pasta.path(), "702-nfse.xml").empty());

  // An NFSE without its "NF" is reported; the reply without any is "X203".
  respostas["ConsultaXmlNota"] = "<XML><NFSE><Totais/></NFSE></XML>";
  nfse.ConsultarNFSePorNumero("701");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()),
            (Mensagens{{"X203", "Não foi retornado nenhuma NFSe."}}));
  respostas["ConsultaXmlNota"] = "<Outro/>";
  nfse.ConsultarNFSePorNumero("701");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()),
            (Mensagens{{"X203", "Não foi retornado nenhuma NFSe."}}));
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The checks of the link query and of the cancellation send nothing.
TEST_F(NFEletronicaNaPrefeitura, IncompleteRequestsSendNothing) {
  Preparar();
  ConsultarLink("", 123);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLinkNFSe()), (Mensagens{{"X108", "Número da NFSe não informado."}}));
  ConsultarLink("5521", 0);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLinkNFSe()),
            (Mensagens{{"X102", "Número do RPS/DPS não informado."}}));
  Cancelar("");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), (Mensagens{{"X108", "Número da NFSe não informado."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace nfeletronica
}  // namespace
}  // namespace orvo::nfse::teste
