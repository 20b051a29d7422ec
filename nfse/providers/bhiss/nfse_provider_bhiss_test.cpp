// The BHISS provider against a BHISS city on the loopback service's client-certificate port: each
// operation's request as the city reads it (header and message in CDATA, the action the BHISS
// namespace + the operation), the unit send of up to three signed RPS (its checks, its message, its
// reply read into the notes, a signing failure stopping it), the range query, and the writer's and
// reader's BHISS rules.
#include "nfse/providers/bhiss/nfse_provider_bhiss.h"

#include <gtest/gtest.h>

#include <regex>

#include "nfse/providers/bhiss/cidade_bhiss_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace bhiss {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsServico = "http://ws.bhiss.pbh.gov.br";
const std::string kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

using bhiss_cidade::kEnvelopes;

class BHISSNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararBHISS(const std::string& params = "", const std::string& pfx = "company.pfx") {
    Opcoes o;
    o.provedor = "BHISS";
    o.params = params;
    o.pfx = pfx;
    o.outrasOperacoes = {"GerarNFSe"};
    Preparar(o);
  }
  // An operation as the city offers it: "ws:<Operation>Request" with header and message in CDATA,
  // the message valid against BHISS's schema (and its signatures verified when said); the answer
  // escaped in "outputXML".
  void Oferecer(const std::string& chave, const std::string& operacao, bool assinada,
                std::vector<PrefeituraDeTeste::Resposta> respostas) {
    cidade.Oferecer(bhiss_cidade::DaCidade(Caminho(chave), operacao, assinada), std::move(respostas));
  }
  // The unit send, every signature (the RPS's and the batch's) verified.
  void OferecerGerar(std::vector<PrefeituraDeTeste::Resposta> respostas) {
    Oferecer("GerarNFSe", "GerarNfse", true, std::move(respostas));
  }
  // The unit send of the notes' RPS (numbers as given), batch 5.
  const TNFSeEmiteResponse& EnviarUnitario(const std::vector<std::string>& rps) {
    nfse().NotasFiscais().Clear();
    // The notes carry an intermediary: BHISS's schema holds it in the 2.0x shape
    // ("IdentificacaoIntermediario" first), as the writer writes it for BHISS.
    for (const std::string& r : rps) NovaNota(r);
    nfse().Emitir("5", TmodoEnvio::meUnitario, false);
    return nfse().WebService().Emite();
  }
  static fs::path EsquemaBHISS() { return bhiss_cidade::Esquema(); }
  static std::string Resposta(const std::string& conteudo) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GerarNfseResposta xmlns=\"" + kNsAbrasf2 + "\">" + conteudo +
           "</GerarNfseResposta>";
  }
  std::string Rps(TNFSe& ANota) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    return xml;
  }
};

TEST_F(BHISSNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararBHISS();
  ConferirEnvelopes(kEnvelopes, "xmlns:ws=\"" + kNsServico + "\"");
}

// Four notes or none: refused before anything is built or sent.
TEST_F(BHISSNaPrefeitura, TheUnitSendTakesOneToThreeRps) {
  PrepararBHISS();
  struct Caso {
    std::vector<std::string> rps;
    Mensagens erros;
  };
  const Caso casos[] = {
      {{"1", "2", "3", "4"}, {{"X003", "Conjunto de RPS transmitidos (máximo de 3 RPS) excedido. Quantidade atual: 4"}}},
      {{}, {{"X002", "Nenhum RPS adicionado ao componente."}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.rps.size());
    const TNFSeEmiteResponse& r = EnviarUnitario(c.rps);
    EXPECT_EQ(Erros(r), c.erros);
    EXPECT_EQ(r.ArquivoEnvio, "");
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// Two notes: "GerarNfseEnvio" around the signed batch of the two signed RPS; the NFS-e of the reply
// kept in the note of its RPS, one of an RPS not sent in a new note.
TEST_F(BHISSNaPrefeitura, TheUnitSendSignsTheRpsAndTheBatchAndKeepsTheNotes) {
  PrepararBHISS();
  OferecerGerar({[](const std::string&) {
    return Resposta("<ListaNfse>" + CompNfseAbrasf1("", "901", "15", "11222333000181") +
                    CompNfseAbrasf1("", "902", "99", "11222333000181") + "</ListaNfse>");
  }});
  const TNFSeEmiteResponse& r = EnviarUnitario({"15", "16"});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  const auto mensagens = cidade.Mensagens(Caminho("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m.substr(0, m.find("<Rps")),
            "<GerarNfseEnvio xmlns=\"" + kNsAbrasf2 +
                "\"><LoteRps Id=\"Lote_5\" versao=\"1.00\"><NumeroLote>5</NumeroLote><Cnpj>11222333000181</Cnpj>"
                "<InscricaoMunicipal>123456</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps><ListaRps>");
  const std::regex assinatura("<Signature ");
  EXPECT_EQ(std::distance(std::sregex_iterator(m.begin(), m.end(), assinatura), std::sregex_iterator()), 3) << m;
  EXPECT_NE(m.find("</LoteRps><Signature "), std::string::npos) << m;
  ASSERT_EQ(nfse().NotasFiscais().Count(), 3);
  EXPECT_NE(nfse().NotasFiscais().Items(0)->XmlNfse().find("<Numero>901</Numero>"), std::string::npos);
  EXPECT_EQ(nfse().NotasFiscais().Items(1)->XmlNfse(), "");
  EXPECT_NE(nfse().NotasFiscais().Items(2)->XmlNfse().find("<Numero>902</Numero>"), std::string::npos);
}

// The unit reply's lists: none, empty, messages in both lists (one repeated, read once).
TEST_F(BHISSNaPrefeitura, TheUnitReplyIsReadFromItsLists) {
  PrepararBHISS();
  const std::string mensagem =
      "<MensagemRetorno><Codigo>E1</Codigo><Mensagem>RPS invalido</Mensagem><Correcao>C</Correcao></MensagemRetorno>";
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"no list", Resposta("<Protocolo>1</Protocolo>"), {{"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}},
      {"an empty list", Resposta("<ListaNfse></ListaNfse>"), {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"the same message in both lists",
       Resposta("<ListaMensagemRetorno>" + mensagem + "</ListaMensagemRetorno><ListaMensagemRetornoLote>" + mensagem +
                "<MensagemRetorno><Codigo>E2</Codigo><Mensagem>Lote</Mensagem></MensagemRetorno>"
                "</ListaMensagemRetornoLote><ListaNfse/>"),
       {{"E1", "RPS invalido"}, {"E2", "Lote"}, {"X203", "Não foi retornado nenhuma NFSe."}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    cidade.Servico.ClearRequests();
    const std::string resposta = c.resposta;
    OferecerGerar({[resposta](const std::string&) { return resposta; }});
    const TNFSeEmiteResponse& r = EnviarUnitario({"15"});
    EXPECT_EQ(Erros(r), c.erros);
    EXPECT_FALSE(r.Sucesso);
  }
}

// A certificate that cannot sign: "X801" and nothing sent.
TEST_F(BHISSNaPrefeitura, ASigningFailureStopsTheUnitSend) {
  PrepararBHISS("", "nao-existe.pfx");
  const TNFSeEmiteResponse& r = EnviarUnitario({"15"});
  const Mensagens erros = Erros(r);
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X801");
  EXPECT_TRUE(erros[0].second.starts_with("Erro ao Assinar: ")) << erros[0].second;
  EXPECT_EQ(r.ArquivoEnvio, "");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The range query: first and last numbers, no last element without a last number; other kinds and
// a missing first number refused before anything is sent.
TEST_F(BHISSNaPrefeitura, TheRangeQuery) {
  PrepararBHISS();
  const std::string inicio = "<ConsultarNfseFaixaEnvio xmlns=\"" + kNsAbrasf2 +
                             "\"><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>123456"
                             "</InscricaoMunicipal></Prestador><Faixa>";
  Oferecer("ConsultarNFSe", "ConsultarNfsePorFaixa", false, {[](const std::string&) {
             return "<ConsultarNfseFaixaResposta xmlns=\"" + kNsAbrasf2 + "\"><ListaNfse>" +
                    CompNfseAbrasf1("", "901", "15", "11222333000181") +
                    "<Discriminacao>x</Discriminacao></ListaNfse></ConsultarNfseFaixaResposta>";
           }});
  nfse().ConsultarNFSePorFaixa("901", "905", 2);
  // A range without a last number.
  TNFSeConsultaNFSeResponse& consulta = nfse().WebService().ConsultaNFSe();
  consulta.Clear();
  consulta.InfConsultaNFSe.tpConsulta = TtpConsulta::tcPorFaixa;
  consulta.InfConsultaNFSe.NumeroIniNFSe = "901";
  consulta.InfConsultaNFSe.Pagina = 1;
  nfse().ConsultarNFSe();
  EXPECT_EQ(cidade.Mensagens(Caminho("ConsultarNFSe")),
            (std::vector<std::string>{
                inicio + "<NumeroNfseInicial>901</NumeroNfseInicial><NumeroNfseFinal>905</NumeroNfseFinal></Faixa>"
                         "<Pagina>2</Pagina></ConsultarNfseFaixaEnvio>",
                inicio + "<NumeroNfseInicial>901</NumeroNfseInicial></Faixa><Pagina>1</Pagina></ConsultarNfseFaixaEnvio>"}));
  EXPECT_EQ(nfse().NotasFiscais().Count(), 1);

  cidade.Servico.ClearRequests();
  nfse().ConsultarNFSePorPeriodo(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(Erros(nfse().WebService().ConsultaNFSe()), (Mensagens{{"X001", "Serviço não implementado pelo Provedor."}}));
  nfse().ConsultarNFSePorFaixa("", "9");
  EXPECT_EQ(Erros(nfse().WebService().ConsultaNFSe()), (Mensagens{{"X105", "Número Inicial da NFSe não informado."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The writer: no taker country code, the item "1.05" form, the rate divided by 100 unless the
// municipality says "NaoDividir100"; the reader: "&>" read as a blank.
TEST_F(BHISSNaPrefeitura, TheWriterAndReaderRules) {
  struct Caso {
    const char* params;
    const char* aliquota;
  };
  const Caso casos[] = {{"", "<Aliquota>0.0500</Aliquota>"}, {"NaoDividir100:", "<Aliquota>5.0000</Aliquota>"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.params);
    PrepararBHISS(c.params);
    TNFSe& nota = NovaNota();
    nota.Servico.ItemListaServico = "01.05";
    nota.Servico.Valores.Aliquota = 5;
    nota.Tomador.Endereco.CodigoPais = 6076;
    const std::string rps = Rps(nota);
    EXPECT_NE(rps.find(c.aliquota), std::string::npos) << rps;
    EXPECT_NE(rps.find("<ItemListaServico>1.05</ItemListaServico>"), std::string::npos) << rps;
    EXPECT_EQ(rps.find("CodigoPais"), std::string::npos) << rps;
  }
  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  std::string nota = CompNfseAbrasf1("", "901", "15", "11222333000181");
  nota = std::regex_replace(nota, std::regex("Suporte A &amp; B"), "Suporte A &> B");
  ASSERT_TRUE(Provedor().LerXML(nota, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.Discriminacao, "Suporte A   B");
}

}  // namespace bhiss
}  // namespace
}  // namespace orvo::nfse::teste
