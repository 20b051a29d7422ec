// NFSeBrasil: the RPS as the writer writes it, the NFS-e as the city returns it read back
// (Brazilian decimals, day-first dates, "yyyymm" competence), and the provider against an NFSeBrasil
// city on the loopback service (SOAP 1.1 RPC on the plain TLS port, one address for every
// operation): the requests as the city unpacks them, its replies, the checks that send nothing and
// the access key only on the wire.
#include "nfse/providers/nfsebrasil/nfse_provider_nfsebrasil.h"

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
namespace nfsebrasil {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kCaminho = "/nfsebrasil/ws";
const std::string kCodigoMunicipio = "3106200";
// The city keeps the key in lower case; the issuer may type it in capitals.
const std::string kChave = "AbC&1<2>";
const std::string kChaveNaCidade = "abc&1<2>";
const std::string kEncodingStyle = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";

// A note of a company in Belo Horizonte to a company taker.
void PreencherNotaNFSeBrasil(TNFSe& n) {
  n.IdentificacaoRps.Numero = "15";
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0);
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95";
  n.Tomador.RazaoSocial = "Cliente A & B";
  n.Tomador.Endereco.Endereco = "Rua das Flores";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CodigoMunicipio = "3106200";
  n.Tomador.Endereco.UF = "MG";
  n.Tomador.Endereco.CEP = "30.130-000";
  n.Tomador.Contato.Email = "cliente@exemplo.com.br";
  n.Tomador.Contato.Telefone = "(31) 3333-4444";
  n.Servico.ItemListaServico = "01.07";
  n.Servico.CodigoCnae = "6209-1/00";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.Discriminacao = "Suporte tecnico";
  n.OutrasInformacoes = "Contrato 9";
  n.Servico.Valores.ValorServicos = 1500;
  n.Servico.Valores.Aliquota = 5;
  n.Servico.Valores.ValorIss = 75;
  n.Servico.Valores.BaseCalculo = 1500;
  n.Servico.Valores.ValorLiquidoNfse = 1500;
}

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteNFSeBrasil : public ::testing::Test {
 protected:
  LeiauteNFSeBrasil() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proNFSeBrasil, TVersaoNFSe::ve100);
  }
  std::string Rps(TNFSe& n) { return DocumentoDoEscritor(nfse, n); }

  TOrvoNFSeX nfse;
};

TEST_F(LeiauteNFSeBrasil, TheRpsInItsOrderWithEveryValueAndTheNumberAsId) {
  TNFSe n;
  PreencherNotaNFSeBrasil(n);
  EXPECT_EQ(Rps(n),
            "<Rps><InfRps Id=\"15\"><IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo>"
            "</IdentificacaoRps><DataEmissao>2026-12-14T10:11:12</DataEmissao><NaturezaOperacao>1</NaturezaOperacao>"
            "<Status>1</Status><Servico><Valores><ValorServicos>1500.00</ValorServicos>"
            "<ValorDeducoes>0.00</ValorDeducoes><ValorPis>0.00</ValorPis><ValorCofins>0.00</ValorCofins>"
            "<ValorInss>0.00</ValorInss><ValorIr>0.00</ValorIr><ValorCsll>0.00</ValorCsll><IssRetido>2</IssRetido>"
            "<ValorIss>75.00</ValorIss><OutrasRetencoes>0.00</OutrasRetencoes><Aliquota>5.00</Aliquota>"
            "<DescontoIncondicionado>0.00</DescontoIncondicionado><DescontoCondicionado>0.00</DescontoCondicionado>"
            "</Valores><ItemListaServico>01.07</ItemListaServico><CodigoCnae>6209100</CodigoCnae>"
            "<Discriminacao>Suporte tecnico</Discriminacao><Observacoes>Contrato 9</Observacoes>"
            "<CodigoMunicipio>3106200</CodigoMunicipio></Servico><Prestador><Cnpj>11222333000181</Cnpj>"
            "<InscricaoMunicipal>123456</InscricaoMunicipal></Prestador><Tomador><IdentificacaoTomador><CpfCnpj>"
            "<Cnpj>12345678000195</Cnpj></CpfCnpj></IdentificacaoTomador><RazaoSocial>Cliente A &amp; B</RazaoSocial>"
            "<Endereco><Endereco>Rua das Flores</Endereco><Numero>10</Numero><Complemento></Complemento>"
            "<Bairro>Centro</Bairro><CodigoMunicipio>3106200</CodigoMunicipio><Uf>MG</Uf><Cep>30130000</Cep>"
            "</Endereco><Email>cliente@exemplo.com.br</Email><Telefone>3133334444</Telefone></Tomador></InfRps></Rps>");
  EXPECT_EQ(n.InfID.ID, "15");
}

// The taker group as each case of the note makes it.
TEST_F(LeiauteNFSeBrasil, TheTakerGroupAsEachCaseMakesIt) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> presentes, ausentes;
  };
  const Caso casos[] = {
      {"a taker abroad with a CNPJ has no identification",
       [](TNFSe& n) { n.Tomador.Endereco.UF = "EX"; },
       {"<Tomador><RazaoSocial>Cliente A &amp; B</RazaoSocial>", "<Uf>EX</Uf>"},
       {"<IdentificacaoTomador>"}},
      {"the same taker in MG has it",
       [](TNFSe&) {},
       {"<Tomador><IdentificacaoTomador><CpfCnpj><Cnpj>12345678000195</Cnpj>"},
       {}},
      {"a taker of only a phone: an empty e-mail, the digits, no address, no name",
       [](TNFSe& n) {
         n.Tomador = TDadosTomador{};
         n.Tomador.Contato.Telefone = "(31) 9876-5432";
       },
       {"<Tomador><Email></Email><Telefone>3198765432</Telefone></Tomador>"},
       {"<Endereco>", "<RazaoSocial>", "<IdentificacaoTomador>"}},
      {"a taker with nothing: no group",
       [](TNFSe& n) { n.Tomador = TDadosTomador{}; },
       {"</Servico><Prestador>"},
       {"<Tomador>"}},
      {"a foreign municipality code goes as given, with no country",
       [](TNFSe& n) {
         n.Tomador.Endereco.CodigoMunicipio = "9999999";
         n.Tomador.Endereco.UF = "EX";
       },
       {"<CodigoMunicipio>9999999</CodigoMunicipio><Uf>EX</Uf>"},
       {"<CodigoPais>"}},
      {"the taker's state registration when filled",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.InscricaoEstadual = "0623079040081"; },
       {"<InscricaoEstadual>0623079040081</InscricaoEstadual>"},
       {}},
      {"the base, the net value, the simple regime and the cultural incentive never go",
       [](TNFSe& n) { n.Servico.Valores.ValorIssRetido = 10; },
       {"<IssRetido>"},
       {"<BaseCalculo>", "<ValorLiquidoNfse>", "<ValorIssRetido>", "<OptanteSimplesNacional>",
        "<IncentivadorCultural>", "<OutrasInformacoes>", "<InformacoesComplementares>"}},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaNFSeBrasil(n);
    c.ajustar(n);
    const std::string rps = Rps(n);
    for (const char* p : c.presentes) EXPECT_NE(rps.find(p), std::string::npos) << c.nome << "\n" << rps;
    for (const char* a : c.ausentes) EXPECT_EQ(rps.find(a), std::string::npos) << c.nome << "\n" << rps;
  }
}

// An NFS-e as the city returns it, with the values and texts each case changes.
std::string NfseNFSeBrasil(const std::map<std::string, std::string>& AValores) {
  const auto v = [&AValores](const std::string& chave, const std::string& padrao) {
    const auto it = AValores.find(chave);
    return it == AValores.end() ? padrao : it->second;
  };
  return "<CompNfse><Nfse><InfNfse Id=\"N701\"><Numero>701</Numero><CodigoVerificacao>BR701X</CodigoVerificacao>"
         "<DataEmissao>" + v("DataEmissao", "15/03/2024") + "</DataEmissao><NumeroRps>15</NumeroRps>"
         "<DataEmissaoRps>14/03/2024</DataEmissaoRps><NaturezaOperacao>1</NaturezaOperacao>"
         "<Competencia>" + v("Competencia", "202403") + "</Competencia><Servico><Valores>"
         "<ValorServicos>" + v("ValorServicos", "1.234,56") + "</ValorServicos><ValorDeducoes>0,00</ValorDeducoes>"
         "<ValorPIS>1,50</ValorPIS><ValorCOFINS>2,50</ValorCOFINS><ValorINSS>0</ValorINSS><ValorIR>3,00</ValorIR>"
         "<ValorCSLL>1,00</ValorCSLL><ISSRetido>2</ISSRetido><ValorISS>61,73</ValorISS>"
         "<BaseCalculo>1.234,56</BaseCalculo><AliquotaServicos>5,00</AliquotaServicos>"
         "<ValorLiquidoNFSe>" + v("ValorLiquidoNFSe", "1.226,56") + "</ValorLiquidoNFSe>"
         "<ValorDescontoCondicionado>10,00</ValorDescontoCondicionado>"
         "<ValorDescontoIncondicionado>4,56</ValorDescontoIncondicionado></Valores>"
         "<ItemListaServico>107</ItemListaServico><CodigoCnae>6209100</CodigoCnae>"
         "<Discriminacao>Linha 1;Linha 2</Discriminacao><Observacoes>Obs</Observacoes>"
         "<CodigoMunicipio>3106200</CodigoMunicipio><MunicipioPrestacaoServico>3106200</MunicipioPrestacaoServico>"
         "</Servico><PrestadorServico><IdentificacaoPrestador><CNPJ>11222333000181</CNPJ>"
         "<InscricaoMunicipal>123456</InscricaoMunicipal></IdentificacaoPrestador>"
         "<RazaoSocial>Loja &amp; Cia</RazaoSocial></PrestadorServico><TomadorServico><IdentificacaoTomador>"
         "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj></IdentificacaoTomador><RazaoSocial>" +
         v("Tomador", "Cliente A &amp; B") + "</RazaoSocial></TomadorServico></InfNfse></Nfse></CompNfse>";
}

// Every format the reader reads, as the city writes it.
TEST_F(LeiauteNFSeBrasil, TheNfseReadsBackInTheCitysFormats) {
  struct Caso {
    const char* nome;
    std::map<std::string, std::string> valores;
    double servicos, liquido;
    rtl::TDateTime emissao, competencia;
  };
  const Caso casos[] = {
      {"comma decimals with thousands marks", {}, 1234.56, 1226.56, rtl::EncodeDate(2024, 3, 15),
       rtl::EncodeDate(2024, 3, 1)},
      {"a plain \".\" number loses its point", {{"ValorServicos", "1234.56"}}, 123456, 1226.56,
       rtl::EncodeDate(2024, 3, 15), rtl::EncodeDate(2024, 3, 1)},
      {"a zero net value is not taken (nor recomputed)", {{"ValorLiquidoNFSe", "0,00"}}, 1234.56, 0,
       rtl::EncodeDate(2024, 3, 15), rtl::EncodeDate(2024, 3, 1)},
      {"another day and competence", {{"DataEmissao", "01/12/2023"}, {"Competencia", "202311"}}, 1234.56, 1226.56,
       rtl::EncodeDate(2023, 12, 1), rtl::EncodeDate(2023, 11, 1)},
      {"no issue date", {{"DataEmissao", ""}}, 1234.56, 1226.56, 0, rtl::EncodeDate(2024, 3, 1)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const TNFSe n = NotaLidaPeloProvedor(nfse, NfseNFSeBrasil(c.valores));
    EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(n.Numero, "701");
    EXPECT_EQ(n.CodigoVerificacao, "BR701X");
    EXPECT_EQ(n.DataEmissao, c.emissao);
    EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2024, 3, 14));
    EXPECT_EQ(n.Competencia, c.competencia);
    EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
    EXPECT_EQ(n.IdentificacaoRps.Serie, "1");
    EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
    const TValores& v = n.Servico.Valores;
    EXPECT_DOUBLE_EQ(v.ValorServicos, c.servicos);
    EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, c.liquido);
    EXPECT_DOUBLE_EQ(v.Aliquota, 5);
    EXPECT_DOUBLE_EQ(v.ValorIss, 61.73);
    EXPECT_DOUBLE_EQ(v.RetencoesFederais, 8);
    EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, c.servicos - 10 - 4.56);
    EXPECT_EQ(n.Servico.ItemListaServico, "01.07");
    EXPECT_EQ(n.Servico.Discriminacao, "Linha 1\r\nLinha 2");
    EXPECT_EQ(n.OutrasInformacoes, "Obs");
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
    EXPECT_EQ(n.Prestador.RazaoSocial, "Loja & Cia");
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678000195");
    EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente A & B");
  }
}

// A competence that gives no month, or a date that is no day-first date, fails the reading.
TEST_F(LeiauteNFSeBrasil, ACompetenceOrDateItCannotReadFailsTheReading) {
  for (const auto& [chave, valor] : std::vector<std::pair<std::string, std::string>>{
           {"Competencia", "2024-03"}, {"Competencia", "202413"}, {"DataEmissao", "2024-03-15x"}}) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_ANY_THROW(nfse.Provider()->LerXML(NfseNFSeBrasil({{chave, valor}}), n, tipo, tratado)) << valor;
  }
}

// An amount of the returned note that is no number stops the reading naming it, never a 0 in its
// place (the net value too, which a 0 would have left unread); an empty one is 0.
TEST_F(LeiauteNFSeBrasil, AnAmountItCannotReadFailsTheReadingNamingIt) {
  const struct {
    const char* chave;
    const char* valor;
    const char* erro;
  } casos[] = {
      {"ValorServicos", "1.234,5x", "Campo <Valores/ValorServicos> com conteúdo inválido: \"1.234,5x\""},
      {"ValorServicos", "mil", "Campo <Valores/ValorServicos> com conteúdo inválido: \"mil\""},
      {"ValorLiquidoNFSe", "1O,00", "Campo <Valores/ValorLiquidoNFSe> com conteúdo inválido: \"1O,00\""},
  };
  for (const auto& c : casos) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_EQ(orvo::testing::ExceptionMessage(
                  [&] { nfse.Provider()->LerXML(NfseNFSeBrasil({{c.chave, c.valor}}), n, tipo, tratado); }),
              c.erro)
        << c.valor;
  }
  const TNFSe vazio = NotaLidaPeloProvedor(nfse, NfseNFSeBrasil({{"ValorServicos", ""}}));
  EXPECT_DOUBLE_EQ(vazio.Servico.Valores.ValorServicos, 0);
}

// ---- The provider and its city -------------------------------------------------------------------

// One operation as the city publishes it.
struct OperacaoNFSeBrasil {
  std::string operacao;  // "importarLoteRPS"
  std::string filho;     // the data child
  bool tipado;           // the data child carries xsi:type="xsd:string"
  bool cdata;            // the data comes in CDATA (else escaped)
};

const std::vector<OperacaoNFSeBrasil>& OperacoesDaCidade() {
  static const std::vector<OperacaoNFSeBrasil> ops = {
      {"importarLoteRPS", "xml", true, true},        {"testarLoteRPS", "xml", true, false},
      {"consultarLoteRPS", "protocolo", false, false}, {"consultarRPS", "numeroRPS", false, false},
      {"consultarNFSE", "numeroNFSE", false, false},  {"cancelarNFSE", "numeroNFSE", false, false},
  };
  return ops;
}

// The request as an NFSeBrasil city reads it; empty with `motivo` when it refuses it. The message
// kept is the operation's name, a line break and the data.
std::string DesempacotarNFSeBrasil(const RecordedRequest& r, std::string& motivo) {
  const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
  const std::vector<std::string> declaracoes = {
      "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"", "xmlns:urn=\"urn:loterpswsdl\"",
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"", "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""};
  if (g.versaoSoap != 11) return motivo = "SOAP version " + std::to_string(g.versaoSoap), "";
  if (g.declaracoesEnvelope != declaracoes) return motivo = "envelope declarations", "";
  if (!g.sujeitoCertificado.empty()) return motivo = "client certificate", "";
  const OperacaoNFSeBrasil* op = nullptr;
  for (const OperacaoNFSeBrasil& o : OperacoesDaCidade()) {
    const std::string embrulho = "urn:tm_lote_rps_service." + o.operacao + (o.operacao == "testarLoteRPS" ? "Request" : "");
    if (g.elemento == embrulho) op = &o;
  }
  if (!op) return motivo = "operation element " + g.elemento, "";
  if (g.soapAction != "urn:loterpswsdl#tm_lote_rps_service." + op->operacao) return motivo = "SOAP action", "";
  const std::string& corpo = r.body;
  if (corpo.find("<" + g.elemento + kEncodingStyle + "><" + op->filho + (op->tipado ? " xsi:type=\"xsd:string\">" : ">") +
                 (op->cdata ? "<![CDATA[" : "")) == std::string::npos)
    return motivo = "encoding style or data child", "";
  if (!op->cdata && corpo.find("<![CDATA[") != std::string::npos) return motivo = "CDATA where escaped text is due", "";
  // The user data, typed, right after the data child and in this order.
  const size_t fimDados = corpo.find("</" + op->filho + "><codMunicipio xsi:type=\"xsd:string\">");
  const size_t cnpj = corpo.find("</codMunicipio><cnpjPrestador xsi:type=\"xsd:string\">");
  const size_t hash = corpo.find("</cnpjPrestador><hashValidador xsi:type=\"xsd:string\">");
  const size_t fim = corpo.find("</hashValidador></" + g.elemento + ">");
  if (fimDados == std::string::npos || cnpj == std::string::npos || hash == std::string::npos ||
      fim == std::string::npos || !(fimDados < cnpj && cnpj < hash && hash < fim))
    return motivo = "user data", "";
  if (orvo::testing::ParametroRpc(corpo, "codMunicipio", motivo) != kCodigoMunicipio) return motivo = "municipality", "";
  if (orvo::testing::ParametroRpc(corpo, "cnpjPrestador", motivo) != "11222333000181") return motivo = "issuer", "";
  if (orvo::testing::ParametroRpc(corpo, "hashValidador", motivo) != kChaveNaCidade)
    return motivo = "access key refused", "";
  std::string dado;
  if (op->tipado) {
    dado = orvo::testing::ParametroRpc(corpo, op->filho, motivo);
  } else {
    std::smatch m;
    if (!std::regex_search(corpo, m, std::regex("<" + op->filho + ">([^<]*)</" + op->filho + ">")))
      return motivo = "no " + op->filho, "";
    dado = orvo::testing::DecodificarTextoXml(m[1].str(), motivo);
  }
  if (!motivo.empty()) return "";
  if (op->tipado) {
    // The message must be a document; a batch names the municipality and counts its RPS.
    try {
      dfe::TOrvoXmlDocument doc;
      doc.LoadFromXml(dado);
    } catch (const std::exception& e) {
      return motivo = std::string("message: ") + e.what(), "";
    }
    if (op->cdata) {
      std::smatch m;
      if (!std::regex_search(dado, m,
                             std::regex("^<EnviarLoteRpsEnvio><LoteRps codMunicipio=\"" + kCodigoMunicipio +
                                        "\" versao=\"1.00\"(?: Id=\"[^\"]*\")?>.*<QuantidadeRps>([0-9]+)</QuantidadeRps>")))
        return motivo = "batch", "";
      size_t rps = 0;
      for (size_t p = dado.find("<Rps>"); p != std::string::npos; p = dado.find("<Rps>", p + 1)) ++rps;
      if (std::to_string(rps) != m[1].str()) return motivo = "RPS count", "";
    }
  }
  return op->operacao + "\n" + dado;
}

// The city's reply document with the parts each answer gives.
std::string RespostaLoteRps(const std::string& AConteudo) { return "<RespostaLoteRps>" + AConteudo + "</RespostaLoteRps>"; }

class NFSeBrasilNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const std::string& chave = kChave) {
    TabelaMunicipal t;
    t.provedor = "NFSeBrasil";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Belo Horizonte";
    t.uf = "MG";
    t.homologacao["Recepcionar"] = cidade.UrlSemCertificado(kCaminho);
    t.producao["Recepcionar"] = cidade.UrlSemCertificado(kCaminho);
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = chave;
    nfse.Configuracoes().WebServices().Salvar = true;  // the envelopes too
    OperacaoPropria op;
    op.caminho = kCaminho;
    op.desempacotar = DesempacotarNFSeBrasil;
    cidade.OferecerProprio(op, {[this](const std::string& mensagem) {
                             const size_t quebra = mensagem.find('\n');
                             const std::string operacao = mensagem.substr(0, quebra);
                             const auto it = respostas.find(operacao);
                             const std::string resposta =
                                 it == respostas.end() ? "sem resposta" : it->second(mensagem.substr(quebra + 1));
                             return orvo::testing::RespostaSoap(11, "ns1:" + operacao + "Response",
                                                                "xmlns:ns1=\"urn:loterpswsdl\"", "return", resposta,
                                                                Carga::Escapada);
                           }});
  }
  TOrvoNFSeProviderNFSeBrasil& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderNFSeBrasil*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no NFSeBrasil provider");
    return *p;
  }
  // The data the city received for the operation, in order.
  std::vector<std::string> Dados(const std::string& operacao) {
    std::vector<std::string> r;
    for (const std::string& m : cidade.Mensagens(kCaminho))
      if (m.rfind(operacao + "\n", 0) == 0) r.push_back(m.substr(operacao.size() + 1));
    return r;
  }
  // The Body of the city's requests to the operation, as sent.
  std::vector<std::string> Corpos(const std::string& operacao) {
    std::vector<std::string> r;
    for (const RecordedRequest& p : cidade.Servico.Requests()) {
      const size_t inicio = p.body.find("<soapenv:Body>");
      const size_t fim = p.body.find("</soapenv:Body>");
      if (inicio == std::string::npos || fim == std::string::npos) continue;
      const std::string corpo = p.body.substr(inicio + 14, fim - inicio - 14);
      if (corpo.find("urn:tm_lote_rps_service." + operacao) != std::string::npos) r.push_back(corpo);
    }
    return r;
  }
  void Emitir(TmodoEnvio modo = TmodoEnvio::meLoteAssincrono, int quantas = 1) {
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < quantas; ++i) PreencherNotaNFSeBrasil(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("12", modo, false);
  }
  std::string UserData(const std::string& chave = kChaveNaCidade) {
    return "<codMunicipio xsi:type=\"xsd:string\">" + kCodigoMunicipio +
           "</codMunicipio><cnpjPrestador xsi:type=\"xsd:string\">11222333000181</cnpjPrestador>"
           "<hashValidador xsi:type=\"xsd:string\">" + foundation::TraduzirEntidadesXml(chave) + "</hashValidador>";
  }
  std::vector<std::string> Salvos(const std::string& trecho) { return ArquivosSalvos(pasta.path(), trecho); }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  std::map<std::string, std::function<std::string(const std::string&)>> respostas;
};

TEST_F(NFSeBrasilNaPrefeitura, TheProvidersSettings) {
  Preparar();
  const TConfigGeral& g = Provedor().ConfigGeral();
  EXPECT_FALSE(g.UseCertificateHTTP);
  EXPECT_FALSE(g.ConsultaSitLote);
  EXPECT_FALSE(g.Autenticacao.RequerCertificado);
  EXPECT_TRUE(g.Autenticacao.RequerChaveAcesso);
  EXPECT_FALSE(g.ServicosDisponibilizados.ConsultarSituacao);
  EXPECT_TRUE(g.ServicosDisponibilizados.TestarEnvio);
  EXPECT_EQ(Provedor().ConfigMsgDados().Prefixo, "xs");
  EXPECT_EQ(Provedor().ConfigMsgDados().LoteRps.xmlns,
            std::string(kNFSeBrasilSchemaHomologacao) + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance");
  EXPECT_EQ(Provedor().ConfigSchemas().Recepcionar, "rps.xsd");
  EXPECT_FALSE(Provedor().ConfigSchemas().Validar);
  const TConfigAssinar& a = Provedor().ConfigAssinar();
  EXPECT_FALSE(a.Rps || a.LoteRps || a.ConsultarLote || a.ConsultarNFSeRps || a.ConsultarNFSe || a.CancelarNFSe);
}

// The batch: its message exactly, in CDATA, with the user data; the protocol the city gives is
// then queried with a bare number.
TEST_F(NFSeBrasilNaPrefeitura, TheBatchAsTheCityReadsIt) {
  Preparar();
  respostas["importarLoteRPS"] = [](const std::string&) {
    return RespostaLoteRps("<status>1</status><protocolo>P-778</protocolo><avisos><aviso>Lote em fila</aviso></avisos>");
  };
  respostas["consultarLoteRPS"] = [](const std::string&) {
    return RespostaLoteRps("<status>2</status><erros><erro>Lote em processamento</erro></erros>");
  };
  Emitir();
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "P-778");
  EXPECT_EQ(r.Situacao, "1");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0)->Codigo, "");
  EXPECT_EQ(r.Alertas.Items(0)->Descricao, "Lote em fila");

  const auto lotes = Dados("importarLoteRPS");
  ASSERT_EQ(lotes.size(), 1u);
  TNFSe n;
  PreencherNotaNFSeBrasil(n);
  EXPECT_EQ(lotes[0], "<EnviarLoteRpsEnvio><LoteRps codMunicipio=\"3106200\" versao=\"1.00\" Id=\"12\">"
                      "<NumeroLote>12</NumeroLote><Cnpj>11222333000181</Cnpj>"
                      "<InscricaoMunicipal>123456</InscricaoMunicipal><QuantidadeRps>1</QuantidadeRps><ListaRps>" +
                          DocumentoDoEscritor(nfse, n) + "</ListaRps></LoteRps></EnviarLoteRpsEnvio>");
  const auto corpos = Corpos("importarLoteRPS");
  ASSERT_EQ(corpos.size(), 1u);
  EXPECT_EQ(corpos[0], "<urn:tm_lote_rps_service.importarLoteRPS" + kEncodingStyle +
                           "><xml xsi:type=\"xsd:string\"><![CDATA[" + lotes[0] + "]]></xml>" + UserData() +
                           "</urn:tm_lote_rps_service.importarLoteRPS>");
  EXPECT_EQ(Dados("consultarLoteRPS"), std::vector<std::string>{"P-778"});
}

// Each bare-number request: its wrapper, its data child escaped, the user data, its raw action.
TEST_F(NFSeBrasilNaPrefeitura, EachBareNumberRequestAsSent) {
  struct Caso {
    const char* operacao;
    const char* filho;
    std::function<void(TOrvoNFSeX&)> chamar;
  };
  const Caso casos[] = {
      {"consultarLoteRPS", "protocolo", [](TOrvoNFSeX& c) { c.ConsultarLoteRps("P<1>&2"); }},
      {"consultarRPS", "numeroRPS", [](TOrvoNFSeX& c) { c.ConsultarNFSePorRps("P<1>&2", "A", "1"); }},
      {"consultarNFSE", "numeroNFSE", [](TOrvoNFSeX& c) { c.ConsultarNFSePorNumero("P<1>&2"); }},
      {"cancelarNFSE", "numeroNFSE",
       [](TOrvoNFSeX& c) {
         TInfCancelamento inf;
         inf.NumeroNFSe = "P<1>&2";
         c.CancelarNFSe(inf);
       }},
  };
  Preparar();
  for (const Caso& c : casos) {
    respostas[c.operacao] = [](const std::string&) { return RespostaLoteRps("<status>1</status>"); };
    c.chamar(nfse);
    EXPECT_EQ(Dados(c.operacao), std::vector<std::string>{"P<1>&2"}) << c.operacao;
    const auto corpos = Corpos(c.operacao);
    ASSERT_EQ(corpos.size(), 1u) << c.operacao;
    const std::string elemento = std::string("urn:tm_lote_rps_service.") + c.operacao;
    EXPECT_EQ(corpos[0], "<" + elemento + kEncodingStyle + "><" + c.filho + ">P&lt;1&gt;&amp;2</" + c.filho + ">" +
                             UserData() + "</" + elemento + ">")
        << c.operacao;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto pedidos = cidade.Pedidos(kCaminho);
  // The cancellation is followed by the query of the cancelled NFS-e.
  std::vector<std::string> acoes;
  for (const auto& p : pedidos) acoes.push_back(p.soapAction.value_or("none"));
  EXPECT_EQ(acoes, (std::vector<std::string>{"urn:loterpswsdl#tm_lote_rps_service.consultarLoteRPS",
                                             "urn:loterpswsdl#tm_lote_rps_service.consultarRPS",
                                             "urn:loterpswsdl#tm_lote_rps_service.consultarNFSE",
                                             "urn:loterpswsdl#tm_lote_rps_service.cancelarNFSE",
                                             "urn:loterpswsdl#tm_lote_rps_service.consultarNFSE"}));
}

// An empty number goes as an empty element: nothing is checked before sending.
TEST_F(NFSeBrasilNaPrefeitura, AnEmptyNumberGoesAsAnEmptyElement) {
  Preparar();
  respostas["cancelarNFSE"] = [](const std::string&) { return RespostaLoteRps("<erros><erro>Nota inexistente</erro></erros>"); };
  TInfCancelamento inf;
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(Dados("cancelarNFSE"), std::vector<std::string>{""});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The test send: the layout's "xs" message with its two declarations, escaped (no CDATA), under a
// wrapper ending in "Request" while the action does not.
TEST_F(NFSeBrasilNaPrefeitura, TheTestSendIsEscapedUnderItsRequestWrapper) {
  Preparar();
  respostas["testarLoteRPS"] = [](const std::string&) {
    return RespostaLoteRps("<status>1</status><protocolo>Lote validado</protocolo>");
  };
  Emitir(TmodoEnvio::meTeste);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  // A protocol without a digit is no protocol.
  EXPECT_EQ(r.Protocolo, "");
  const auto testes = Dados("testarLoteRPS");
  ASSERT_EQ(testes.size(), 1u);
  TNFSe n;
  PreencherNotaNFSeBrasil(n);
  EXPECT_EQ(testes[0], std::string("<xs:EnviarLoteRpsEnvio xmlns:xs=\"") + kNFSeBrasilSchemaHomologacao +
                           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + DocumentoDoEscritor(nfse, n) +
                           "</xs:EnviarLoteRpsEnvio>");
  const auto pedidos = cidade.Pedidos(kCaminho);
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].elemento, "urn:tm_lote_rps_service.testarLoteRPSRequest");
  EXPECT_EQ(pedidos[0].soapAction, "urn:loterpswsdl#tm_lote_rps_service.testarLoteRPS");
}

// The checks of the emission send nothing.
TEST_F(NFSeBrasilNaPrefeitura, AnEmissionTheProviderRefusesSendsNothing) {
  struct Caso {
    TmodoEnvio modo;
    int notas;
    Mensagens erros;
  };
  const Caso casos[] = {
      {TmodoEnvio::meUnitario, 1, {{"X001", "Serviço não implementado pelo Provedor."}}},
      {TmodoEnvio::meLoteSincrono, 1, {{"X001", "Serviço não implementado pelo Provedor."}}},
      {TmodoEnvio::meLoteAssincrono, 0, {{"X002", "Nenhum RPS adicionado ao componente."}}},
  };
  Preparar();
  for (const Caso& c : casos) {
    Emitir(c.modo, c.notas);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The key goes in lower case and escaped; the copy saved with the notes has it masked.
TEST_F(NFSeBrasilNaPrefeitura, TheAccessKeyOnlyOnTheWire) {
  Preparar();
  respostas["consultarRPS"] = [](const std::string&) { return RespostaLoteRps("<status>1</status>"); };
  nfse.ConsultarNFSePorRps("15", "A", "1");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto envelopes = Salvos("-soap");
  ASSERT_FALSE(envelopes.empty());
  int pedidosSalvos = 0;
  for (const std::string& e : envelopes) {
    EXPECT_EQ(e.find("abc&amp;1"), std::string::npos);
    EXPECT_EQ(e.find("AbC"), std::string::npos);
    if (e.find("<urn:tm_lote_rps_service.consultarRPS") == std::string::npos) continue;
    ++pedidosSalvos;
    EXPECT_NE(e.find("<hashValidador xsi:type=\"xsd:string\">********</hashValidador>"), std::string::npos) << e;
  }
  EXPECT_EQ(pedidosSalvos, 1);
}

// Without an access key nothing goes: the component's own message, before the city is called.
TEST_F(NFSeBrasilNaPrefeitura, WithoutAKeyNothingIsSent) {
  Preparar("");
  nfse.ConsultarNFSePorRps("15", "A", "1");
  EXPECT_EQ(cidade.Servico.Requests().size(), 0u);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()),
            (Mensagens{{"X124", "Emitente.WSChaveAcesso não informada."}}));
  EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps().Sucesso);
}

// The replies of the city that are no issued note, for the batch query and the query by RPS.
TEST_F(NFSeBrasilNaPrefeitura, RepliesWithoutANote) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens lote, porRps;
  };
  const Caso casos[] = {
      {"plain text in return", "Lote nao encontrado &amp; sem RPS",
       {{"", "Lote nao encontrado & sem RPS"}, {"X202", "Lista de NFSe não encontrada! (ListaNfse)"}},
       {{"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}},
      {"the city's errors", RespostaLoteRps("<erros><erro>E1</erro></erros><erros><erro>E2</erro></erros><notas/>"),
       {{"", "E1"}, {"", "E2"}, {"X203", "Não foi retornado nenhuma NFSe."}},
       {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"a note without its xml", RespostaLoteRps("<notas><nota/></notas>"),
       {{"X203", "Não foi retornado nenhuma NFSe."}}, {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"a note whose xml holds no NFS-e", RespostaLoteRps("<notas><nota><xml><CompNfse/></xml></nota></notas>"),
       {{"X203", "Não foi retornado nenhuma NFSe."}}, {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"an NFS-e whose competence gives no month",
       RespostaLoteRps("<notas><nota><xml>" + NfseNFSeBrasil({{"Competencia", "2024-03"}}) + "</xml></nota></notas>"),
       {{"X999", ""}}, {{"X999", ""}}},
  };
  Preparar();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string resposta = c.resposta;
    respostas["consultarLoteRPS"] = [resposta](const std::string&) { return resposta; };
    respostas["consultarRPS"] = [resposta](const std::string&) { return resposta; };
    nfse.ConsultarLoteRps("778");
    nfse.ConsultarNFSePorRps("15", "A", "1");
    auto sem999 = [](Mensagens m) {
      // The reading failure's own text follows "Resposta do serviço ilegível: ".
      for (auto& [codigo, texto] : m)
        if (codigo == "X999") texto = texto.rfind("Resposta do serviço ilegível: ", 0) == 0 ? "" : texto;
      return m;
    };
    EXPECT_EQ(sem999(ErrosDaResposta(nfse.WebService().ConsultaLoteRps())), c.lote);
    EXPECT_EQ(sem999(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps())), c.porRps);
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps().Sucesso);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The NFS-e of a reply kept in their notes and saved: the query by RPS gives the last one's data.
TEST_F(NFSeBrasilNaPrefeitura, TheNotesOfAReplyAreKeptAndSaved) {
  Preparar();
  const std::string resposta = RespostaLoteRps(
      "<status>4</status><protocolo>778</protocolo><notas><nota><xml>" + NfseNFSeBrasil({}) +
      "</xml></nota></notas>");
  respostas["consultarLoteRPS"] = [resposta](const std::string&) { return resposta; };
  respostas["consultarRPS"] = [resposta](const std::string&) { return resposta; };

  nfse.NotasFiscais().Clear();
  nfse.ConsultarLoteRps("778");
  const TNFSeConsultaLoteRpsResponse& lote = nfse.WebService().ConsultaLoteRps();
  EXPECT_EQ(ErrosDaResposta(lote), Mensagens{});
  EXPECT_EQ(lote.Situacao, "4");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  const TNFSe& nota = nfse.NotasFiscais().Items(0)->NFSe();
  EXPECT_EQ(nota.Numero, "701");
  // The taker's ampersand, escaped in the city's document, reads back as one.
  EXPECT_EQ(nota.Tomador.RazaoSocial, "Cliente A & B");
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.ValorServicos, 1234.56);
  EXPECT_FALSE(Salvos("701-nfse.xml").empty());

  nfse.ConsultarNFSePorRps("15", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& porRps = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(ErrosDaResposta(porRps), Mensagens{});
  EXPECT_TRUE(porRps.Sucesso);
  EXPECT_EQ(porRps.Protocolo, "778");
  EXPECT_EQ(porRps.idNota, "N701");
  EXPECT_EQ(porRps.NumeroNota, "701");
  EXPECT_EQ(porRps.CodigoVerificacao, "BR701X");
  EXPECT_EQ(porRps.Data, rtl::EncodeDate(2024, 3, 15));
  // The same NFS-e is kept in its own note, not added again.
  EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// An amount the city writes "R$ 1.234,56" in CDATA reads as the number; a description holding "R$"
// and "]]" keeps them (the clean-up takes them out only where they bound a text).
TEST_F(NFSeBrasilNaPrefeitura, AnAmountLosesItsCurrencyADescriptionKeepsIt) {
  Preparar();
  std::string nota = NfseNFSeBrasil({{"ValorServicos", "<![CDATA[R$ 1.234,56]]>"}});
  const std::string descricao = "Pagamento de R$ 100 [ref. 7]] ok";
  const size_t inicio = nota.find("Linha 1;Linha 2");
  ASSERT_NE(inicio, std::string::npos);
  nota.replace(inicio, 15, descricao);
  const std::string resposta =
      RespostaLoteRps("<status>4</status><protocolo>778</protocolo><notas><nota><xml>" + nota + "</xml></nota></notas>");
  respostas["consultarLoteRPS"] = [resposta](const std::string&) { return resposta; };
  nfse.NotasFiscais().Clear();
  nfse.ConsultarLoteRps("778");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()), Mensagens{});
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  const TNFSe& lida = nfse.NotasFiscais().Items(0)->NFSe();
  EXPECT_EQ(lida.Servico.Discriminacao, descricao);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1234.56);
}

}  // namespace nfsebrasil
}  // namespace
}  // namespace orvo::nfse::teste
