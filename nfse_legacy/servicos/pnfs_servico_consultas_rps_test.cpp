// The query of the NFS-e of an RPS against the loopback stand-in: Nota Carioca's published reply
// merged into the note of its RPS, the request checked by schema there, the note groups of the
// providers that ask by the notes of the list, and the lists those refuse.
#include "nfse_legacy/servicos/pnfs_servico_consultas_rps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/util_filesio.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servicos_test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using namespace teste_servicos;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;

const fs::path& EsquemasConsRps() {
  static const fs::path pasta = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
  return pasta;
}

const char* kCidadesConsRps =
    "[3304557]\nProvedor=RJ\nNome=Rio de Janeiro\nUF=RJ\n"
    "[4300011]\nProvedor=Siat\nNome=Cidade Siat\nUF=RS\n"
    "[4300012]\nProvedor=SigIss\nNome=Cidade SigIss\nUF=SP\n";

const char* kEnvelopeConsRps =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"%NameSpace%\">"
    "<soapenv:Header/><soapenv:Body><ws:ConsultarNfsePorRpsRequest><nfseCabecMsg><![CDATA[%CabMsg%]]>"
    "</nfseCabecMsg><nfseDadosMsg><![CDATA[%DadosMsg%]]></nfseDadosMsg></ws:ConsultarNfsePorRpsRequest>"
    "</soapenv:Body></soapenv:Envelope>";

// The groups of the notes, without the exchange.
class ConsRpsSemTroca : public TNFSeConsultarNFSeRPS {
 public:
  using TNFSeConsultarNFSeRPS::TNFSeConsultarNFSeRPS;
  std::string Mensagem() {
    PrepararServico();
    DefinirDadosMsg();
    return FPDadosMsg;
  }
};

class ConsultaRpsNFSe : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    orvo::testing::WriteFileBytes(dir / "Cidades.ini", std::string(kCidadesServicos) + kCidadesConsRps);
    provedor.SoapActionLinhas = "ConsNFSeRps=http://nfse.abrasf.org.br/ConsultarNfsePorRps\n";
    provedor.Secoes = std::string("[ConsNFSeRps]\nTexto1=") + kEnvelopeConsRps + "\n";
  }
  NotaFiscal& Nota(const std::string& rps, const std::string& nfse_numero = "", const std::string& serie = "") {
    NotaFiscal& n = nfse.NotasFiscais().Add();
    n.NFSe().IdentificacaoRps.Numero = rps;
    n.NFSe().IdentificacaoRps.Serie = "ABC";
    n.NFSe().Numero = nfse_numero;
    n.NFSe().CodigoVerificacao = nfse_numero.empty() ? "" : "CV" + nfse_numero;
    n.NFSe().SeriePrestacao = serie;
    n.NFSe().Prestador.InscricaoMunicipal = "12345";
    return n;
  }
  std::string Executar() {
    return ExceptionMessage([&] { resultado = servico.Executar(); });
  }

  TNFSeConsultarNFSeRPS servico{&nfse, nfse.NotasFiscais()};
  bool resultado = false;
};

TEST_F(ConsultaRpsNFSe, NotaCariocasNfseIsMergedIntoTheNoteOfItsRps) {
  nfse.Configuracoes().Arquivos().SetPathSchemas((EsquemasConsRps() / "abrasf-1.00").string());
  provedor.VersaoXML = "1.00";
  provedor.VersaoDados = provedor.VersaoAtrib = "1.00";
  provedor.NameSpaceXML = "http://www.abrasf.org.br/ABRASF/arquivos/";
  provedor.SchemasLinhas = "ServicoConRps=nfse.xsd\n";
  provedor.RetornoNFSe = "<CompNfse xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">%DadosNFSe%</CompNfse>";
  Municipio(3304557, "RJ");
  Nota("9");
  Nota("1");
  servico.SetNumeroRps("1");
  servico.SetSerie("ABC");
  servico.SetTipo("1");
  const std::string resposta = foundation::LerArquivoInteiro(
      (EsquemasConsRps() / "ISSRio" / "exemplos-nota-carioca" / "ConsultarNfseRpsResposta.xml").string());
  sefaz.ReplyScripted("/nfse", {[resposta](const RecordedRequest&) { return resposta; }});
  sefaz.CheckRequests("/nfse",
                      {sefaz.SchemaCheck("ConsultarNfseRpsEnvio", EsquemasConsRps() / "abrasf-1.00" / "nfse.xsd")});
  ASSERT_EQ(Executar(), "");
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_NE(sefaz.Requests()[0].body.find("<IdentificacaoRps><Numero>1</Numero><Serie>ABC</Serie><Tipo>1</Tipo>"),
            std::string::npos)
      << sefaz.Requests()[0].body;
  EXPECT_TRUE(resultado);
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "");
  EXPECT_EQ(nfse.NotasFiscais()[1].NFSe().Numero, "20");
  EXPECT_EQ(nfse.NotasFiscais()[1].NFSe().CodigoVerificacao, "AWA5-PGCP");
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

TEST_F(ConsultaRpsNFSe, ProvidersThatReadTheFirstNoteRefuseAnEmptyList) {
  sefaz.ReplyScripted("/nfse", {[](const RecordedRequest&) { return std::string("<x/>"); }});
  struct Caso {
    int municipio;
    const char* provedor;
  };
  for (const Caso c : {Caso{3509502, "IssDSF"}, Caso{4108304, "Governa"}, Caso{4300011, "Siat"},
                       Caso{4300012, "SigIss"}, Caso{3505708, "Giap"}}) {
    SCOPED_TRACE(c.provedor);
    Municipio(c.municipio, c.provedor);
    EXPECT_EQ(Executar(), "ERRO: Nenhum RPS carregado ao componente");
    EXPECT_EQ(nfse.Status(), stNFSeIdle);
  }
  EXPECT_TRUE(sefaz.Requests().empty());
}

TEST_F(ConsultaRpsNFSe, DsfAsksByTheNfseOrByTheRpsOfTheList) {
  struct Caso {
    const char* nome;
    int municipio;
    const char* provedor;
    std::vector<std::pair<std::string, std::string>> notas;  // RPS, NFS-e number
    std::string grupos;
  };
  const std::vector<Caso> casos = {
      {"by NFS-e, notes without one skipped", 3509502, "IssDSF", {{"1", "501"}, {"2", ""}, {"3", "503"}},
       "<NotaConsulta><Nota Id=\"nota:501\"><InscricaoMunicipalPrestador>12345</InscricaoMunicipalPrestador>"
       "<NumeroNota>501</NumeroNota><CodigoVerificacao>CV501</CodigoVerificacao></Nota><Nota Id=\"nota:503\">"
       "<InscricaoMunicipalPrestador>12345</InscricaoMunicipalPrestador><NumeroNota>503</NumeroNota>"
       "<CodigoVerificacao>CV503</CodigoVerificacao></Nota></NotaConsulta>"},
      {"by RPS, notes without one skipped", 3509502, "IssDSF", {{"1", ""}, {"", ""}, {"3", "503"}},
       "<RPSConsulta><RPS Id=\"rps:1\"><InscricaoMunicipalPrestador>12345</InscricaoMunicipalPrestador>"
       "<NumeroRPS>1</NumeroRPS><SeriePrestacao/></RPS><RPS Id=\"rps:3\"><InscricaoMunicipalPrestador>"
       "12345</InscricaoMunicipalPrestador><NumeroRPS>3</NumeroRPS><SeriePrestacao/></RPS>"
       "</RPSConsulta>"},
      {"CTA's empty series", 3548500, "CTA", {{"1", ""}},
       "<RPSConsulta><RPS Id=\"rps:1\"><InscricaoMunicipalPrestador>12345</InscricaoMunicipalPrestador>"
       "<NumeroRPS>1</NumeroRPS><SeriePrestacao>99</SeriePrestacao></RPS></RPSConsulta>"},
  };
  provedor.VersaoXML = "1.00";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    Municipio(c.municipio, c.provedor);
    for (const auto& [rps, numero] : c.notas) Nota(rps, numero);
    ConsRpsSemTroca s{&nfse, nfse.NotasFiscais()};
    std::string msg;
    ExceptionMessage([&] { msg = s.Mensagem(); });
    EXPECT_EQ(s.vNotas(), c.grupos);
  }
}

// Governa's query names the issuer by the settings' key, as its batch does, and the RPS by its
// number and the code the city gave its note; a note the form made carries no key of its own.
TEST_F(ConsultaRpsNFSe, GovernaAsksWithTheSettingsKeyAndTheNotesCode) {
  Municipio(4108304, "Governa");
  Emitente().WebChaveAcesso = "ABCDEFGHIJ0123456789abcdefghij";
  Nota("7", "501");
  ConsRpsSemTroca s{&nfse, nfse.NotasFiscais()};
  s.SetNumeroRps("7");
  std::string msg;
  EXPECT_EQ(ExceptionMessage([&] { msg = s.Mensagem(); }), "");
  EXPECT_NE(msg.find("<ChvAcs>ABCDEFGHIJ0123456789abcdefghij</ChvAcs>"), std::string::npos) << msg;
  EXPECT_NE(msg.find("<NumRPS>7</NumRPS><CodVer>CV501</CodVer>"), std::string::npos) << msg;
}

// Giap's query asks by the code the city gave the note: the reply's note is that note only when
// it names that code; a note of another code, or of none, fails naming both codes.
TEST_F(ConsultaRpsNFSe, GiapTakesOnlyTheNoteOfTheCodeItAskedFor) {
  const auto resposta = [](const std::string& codigo) {
    return "<consultaResposta><notaExiste>Sim</notaExiste>" + codigo + "<numeroNota>501</numeroNota></consultaResposta>";
  };
  const struct {
    const char* nome;
    std::string resposta;
    bool sucesso;
    const char* mensagem;
  } casos[] = {
      {"the code asked for", resposta("<codigoVerificacao>CV501</codigoVerificacao>"), true, nullptr},
      {"another code", resposta("<codigoVerificacao>CV777</codigoVerificacao>"), false,
       "A resposta traz a nota do código de verificação CV777, não a do código CV501 pedido."},
      {"no code", resposta(""), false,
       "A resposta traz uma nota sem código de verificação, não a do código CV501 pedido."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    Municipio(3505708, "Giap");
    Nota("7", "501");
    servico.SetNumeroRps("7");
    const std::string texto = c.resposta;
    sefaz.ReplyScripted("/nfse", {[texto](const RecordedRequest&) { return texto; }});
    ASSERT_EQ(Executar(), "");
    EXPECT_EQ(resultado, c.sucesso) << servico.Msg();
    EXPECT_NE(sefaz.Requests().back().body.find("<codigoVerificacao>CV501</codigoVerificacao>"), std::string::npos)
        << sefaz.Requests().back().body;
    if (c.mensagem != nullptr) {
      EXPECT_NE(servico.Msg().find(c.mensagem), std::string::npos) << servico.Msg();
    }
  }
}

TEST_F(ConsultaRpsNFSe, DsfsRpsQueryFollowsItsSchema) {
  provedor.SchemasLinhas = "ServicoConRps=ReqConsultaNFSeRPS.xsd\n";
  provedor.NameSpaceXML = "http://localhost:8080/WsNFe2/lote";
  provedor.Prefixo3 = "ns1:";
  provedor.Secoes = std::string("[ConsNFSeRps]\nTexto1=") + kEnvelopeConsRps + "\nTagGrupo=ReqConsultaNFSeRPS\n";
  provedor.VersaoXML = "1";
  Emitente().InscMun = "123456";
  Municipio(3509502, "IssDSF");
  Nota("1", "", "1").NFSe().Prestador.InscricaoMunicipal = "123456";
  Nota("2", "", "1").NFSe().Prestador.InscricaoMunicipal = "123456";
  ConsRpsSemTroca s{&nfse, nfse.NotasFiscais()};
  s.SetNumeroLote("3");
  std::string msg;
  ASSERT_EQ(ExceptionMessage([&] { msg = s.Mensagem(); }), "");
  const fs::path arquivo = dir / "dsf-rps.xml";
  orvo::testing::WriteFileBytes(arquivo, msg);
  const auto r = orvo::testing::RunCommand("xmllint --noout --schema '" +
                                               (EsquemasConsRps() / "ISSDSF" / "ReqConsultaNFSeRPS.xsd").string() +
                                               "' '" + arquivo.string() + "'",
                                           true);
  EXPECT_EQ(r.status, 0) << r.output << msg;
}

TEST_F(ConsultaRpsNFSe, WithoutATemplateOnlyIpmGoesOn) {
  provedor.Secoes.clear();
  for (const auto& [municipio, nome, recusa] :
       {std::tuple<int, const char*, bool>{5103403, "Abacov2", true}, {4202404, "IPM", false}}) {
    SCOPED_TRACE(nome);
    nfse.NotasFiscais().Clear();
    Municipio(municipio, nome);
    Nota("1");
    ConsRpsSemTroca s{&nfse, nfse.NotasFiscais()};
    s.SetNumeroRps("1");
    const std::string erro = ExceptionMessage([&] { s.Mensagem(); });
    EXPECT_EQ(erro == "A funcionalidade [Consultar NFSe por RPS] não foi disponibilizada pelo provedor: " +
                          std::string(nome),
              recusa)
        << erro << " / " << s.DadosMsg();
  }
}

// A provider whose layout gives no request text for the query: the generator's body stands empty.
class ConsRpsSemPedido : public TNFSeConsultarNFSeRPS {
 public:
  using TNFSeConsultarNFSeRPS::TNFSeConsultarNFSeRPS;

 protected:
  std::string CorpoDaConsulta(TNFSeG&) override { return ""; }
};

// Without a request text IPM, which goes on without a template, stops: the query is refused with
// the provider's name and nothing reaches the municipality.
TEST_F(ConsultaRpsNFSe, IpmWithoutARequestTextIsRefusedBeforeAnythingIsSent) {
  sefaz.ReplyScripted("/nfse", {[](const RecordedRequest&) { return std::string("<x/>"); }});
  Municipio(4202404, "IPM");
  Nota("1");
  ConsRpsSemPedido s{&nfse, nfse.NotasFiscais()};
  s.SetNumeroRps("1");
  s.SetSerie("A");
  EXPECT_EQ(ExceptionMessage([&] { s.Executar(); }),
            "A funcionalidade [Consultar NFSe por RPS] não foi disponibilizada pelo provedor: IPM");
  EXPECT_EQ(s.DadosMsg(), "");
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

// The NFS-e of an RPS asked for is the note of that RPS only: a note the reply returns for another
// RPS is reported and never taken, neither into an empty list nor into the list's note of that
// other RPS; the note of the RPS asked is taken.
TEST_F(ConsultaRpsNFSe, OnlyTheNoteOfTheRpsAskedForIsTaken) {
  const auto resposta = [](const std::string& rps) {
    return "<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><CompNfse><Nfse versao=\"2.04\">"
           "<InfNfse Id=\"N20\"><Numero>20</Numero><CodigoVerificacao>CV20</CodigoVerificacao><DataEmissao>"
           "2026-12-17T09:00:00</DataEmissao><ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>2.00</Aliquota>"
           "<ValorIss>2.00</ValorIss><ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse>"
           "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"D20\"><Rps><IdentificacaoRps><Numero>" +
           rps + "</Numero><Serie>ABC</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-17</DataEmissao>"
           "<Status>1</Status></Rps><Competencia>2026-12-17</Competencia></InfDeclaracaoPrestacaoServico>"
           "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse></ConsultarNfseRpsResposta>";
  };
  const std::string outro =
      "A prefeitura devolveu a NFS-e 20 do RPS '9' série 'ABC', não o RPS '1' série 'ABC' consultado: essa nota não foi guardada";
  const struct {
    const char* nome;
    std::vector<std::string> lista;  // the RPS of the notes loaded
    std::string rps_devolvido;
    bool tomada;
  } casos[] = {
      {"empty list, the RPS asked", {}, "1", true},
      {"empty list, another RPS", {}, "9", false},
      {"another RPS of the list", {"9", "1"}, "9", false},
      {"the RPS asked among the list", {"9", "1"}, "1", true},
  };
  Municipio(5103403, "Abacov2");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    for (const std::string& rps : c.lista) Nota(rps);
    servico.SetNumeroRps("1");
    servico.SetSerie("ABC");
    servico.SetTipo("1");
    const std::string r = resposta(c.rps_devolvido);
    sefaz.ReplyScripted("/nfse", {[r](const RecordedRequest&) { return r; }});
    ASSERT_EQ(Executar(), "");
    EXPECT_EQ(resultado, c.tomada) << servico.Msg();
    TNotasFiscais& notas = nfse.NotasFiscais();
    int numeradas = 0;
    for (int i = 0; i < notas.Count(); ++i) {
      if (notas[i].NFSe().Numero.empty()) continue;
      ++numeradas;
      EXPECT_EQ(notas[i].NFSe().IdentificacaoRps.Numero, "1");
      EXPECT_EQ(notas[i].NFSe().Numero, "20");
    }
    EXPECT_EQ(numeradas, c.tomada ? 1 : 0);
    EXPECT_EQ(notas.Count(), c.lista.empty() ? (c.tomada ? 1 : 0) : 2);
    if (!c.tomada) {
      EXPECT_NE(servico.Msg().find(outro), std::string::npos) << servico.Msg();
    }
  }
}

TEST_F(ConsultaRpsNFSe, ARejectionFailsAndLeavesTheListAsItWas) {
  Municipio(5103403, "Abacov2");
  Nota("1");
  servico.SetNumeroRps("1");
  servico.SetSerie("ABC");
  servico.SetTipo("1");
  sefaz.ReplyScripted("/nfse", {[](const RecordedRequest&) {
                        return std::string(
                            "<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno>"
                            "<MensagemRetorno><Codigo>E9</Codigo><Mensagem>RPS inexistente</Mensagem><Correcao>Confira"
                            "</Correcao></MensagemRetorno></ListaMensagemRetorno></ConsultarNfseRpsResposta>");
                      }});
  ASSERT_EQ(Executar(), "");
  EXPECT_FALSE(resultado);
  EXPECT_NE(servico.Msg().find("RPS inexistente"), std::string::npos) << servico.Msg();
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
