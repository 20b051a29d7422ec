// The Tinus provider of version 2.03 against a Tinus city on the loopback service's
// client-certificate port that takes the message as the SOAP Body's child and verifies its
// signatures: the reduced RPS, its values group and IBS/CBS groups, the cancellation with the
// national data environment's fields, the national-standard NFS-e of the replies and the INI
// reading.
#include "nfse/providers/tinus/nfse_provider_tinus203.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace tinus203 {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kServicoAbrasf2 = "http://nfse.abrasf.org.br";
const std::string kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";
const std::string kAcaoBase = kServicoAbrasf2 + "/WSNFSE203.Service2.nfseSOAP.";

// The Body's child of the request, whole; empty with `motivo` when there is none.
std::string FilhoDoBody(const orvo::testing::RecordedRequest& r, std::string& motivo) {
  static const std::regex reBody("<([A-Za-z0-9_]+:)?Body>(.*)</([A-Za-z0-9_]+:)?Body>");
  std::smatch m;
  if (!std::regex_search(r.body, m, reBody) || m[2].str().empty()) {
    motivo = "no Body child";
    return "";
  }
  return m[2].str();
}

// A national-standard NFS-e as the city returns it inside "CompNfse": the "infNFSe" Id, its
// number, and the DPS with its number (none: no "DPS").
std::string NfseNacional(const std::string& AId, const std::string& ANumero, const std::string& ANumeroDps) {
  std::string dps;
  if (!ANumeroDps.empty())
    dps = "<DPS><infDPS Id=\"DPS1\"><serie>B</serie><nDPS>" + ANumeroDps + "</nDPS></infDPS></DPS>";
  return "<Nfse><infNFSe Id=\"" + AId + "\"><nNFSe>" + ANumero +
         "</nNFSe><dhProc>2026-12-15T09:00:00-03:00</dhProc><cStat>100</cStat>" + dps + "</infNFSe></Nfse>";
}

class Tinus203NaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void SetUp() override {
    Opcoes o;
    o.provedor = "Tinus";
    o.versao = "2.03";
    o.outrasOperacoes = {"RecepcionarSincrono", "GerarNFSe"};
    Preparar(o);
  }
  // The city's operation at the table's key: the message as the Body's child (its namespace on
  // it, "xmlns:nfse" on the envelope unless ASemNfse), the SOAP action, the signatures when
  // AAssinada; AResposta escaped in "outputXML".
  // With AEmLinha, AResposta comes inline in "<AAcao>Response", the wrapper the published schema
  // declares, not escaped in "outputXML".
  void OferecerOperacao(const std::string& AChave, const std::string& AAcao, bool AAssinada,
                        const std::string& AResposta, bool ASemNfse = false, bool AEmLinha = false) {
    OperacaoPropria op;
    op.caminho = Caminho(AChave);
    op.desempacotar = FilhoDoBody;
    op.assinada = AAssinada;
    const std::string acao = kAcaoBase + AAcao;
    op.conferencias.push_back([acao, ASemNfse](const orvo::testing::RecordedRequest& r) -> std::string {
      const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
      if (g.soapAction != std::optional<std::string>(acao)) return "SOAP action " + g.soapAction.value_or("(none)");
      const bool temNfse = r.body.find("xmlns:nfse=\"" + kServicoAbrasf2 + "\"") != std::string::npos;
      if (temNfse == ASemNfse) return "xmlns:nfse on the envelope where it is not due, or missing";
      return "";
    });
    op.contentType = "text/xml; charset=utf-8";
    cidade.OferecerProprio(op, {[AResposta, AAcao, AEmLinha](const std::string&) {
                             if (AEmLinha)
                               return orvo::testing::RespostaSoap(11, AAcao + "Response", "xmlns=\"" + kNsAbrasf2 + "\"",
                                                                  "", AResposta, orvo::testing::Carga::Inline);
                             return orvo::testing::RespostaSoap(11, "Resposta", "xmlns=\"" + kServicoAbrasf2 + "\"",
                                                                "outputXML", AResposta,
                                                                orvo::testing::Carga::Escapada);
                           }});
  }
  std::string Rps(TNFSe& ANota) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    return xml;
  }
};

// "Discriminacao" and "CodigoMunicipio" once each, after "CodigoNbs", which is written only when the
// note has one (Tinus's published schema takes no empty code); the declaration holds only the groups
// of the reduced layout, and no "regApTribSN", which that schema does not have.
TEST_F(Tinus203NaPrefeitura, TheReducedDeclaration) {
  for (const char* nbs : {"115021000", ""}) {
    SCOPED_TRACE(nbs);
    TNFSe& nota = NovaNota();
    nota.Servico.CodigoNBS = nbs;
    const std::string rps = Rps(nota);
    const size_t inicioServico = rps.find("<Servico>");
    ASSERT_NE(inicioServico, std::string::npos) << rps;
    const std::string servico = rps.substr(inicioServico, rps.find("</Servico>") - inicioServico);
    if (*nbs) {
      EXPECT_NE(rps.find(std::string("<CodigoNbs>") + nbs + "</CodigoNbs><Discriminacao>"), std::string::npos) << rps;
    } else {
      EXPECT_EQ(rps.find("<CodigoNbs"), std::string::npos) << rps;
    }
    for (const char* tag : {"<Discriminacao>", "<CodigoMunicipio>"}) {
      const size_t p = servico.find(tag);
      ASSERT_NE(p, std::string::npos) << tag;
      EXPECT_EQ(servico.find(tag, p + 1), std::string::npos) << tag << " twice: " << servico;
    }
    for (const char* fora : {"<NaturezaOperacao>", "<OutrasInformacoes>", "<InformacoesComplementares>",
                             "<ListaServicos>", "<Producao>", "<regApTribSN>"})
      EXPECT_EQ(rps.find(fora), std::string::npos) << fora << ": " << rps;
  }
}

// "Valores" of a note with only the service value: the value alone (the published schema's group
// has no PIS/COFINS rates, base, retention kind or situation).
TEST_F(Tinus203NaPrefeitura, TheValuesGroupOfANoteWithOnlyTheServiceValue) {
  TNFSe& nota = NovaNota();
  nota.Servico.Valores = {};
  nota.Servico.Valores.ValorServicos = 100;
  const std::string rps = Rps(nota);
  EXPECT_NE(rps.find("<Valores><ValorServicos>100.00</ValorServicos></Valores>"),
            std::string::npos)
      << rps;
}

// The IBS/CBS group of the declaration only with data; the NFS-e group after the declaration only
// with a positive place of incidence.
TEST_F(Tinus203NaPrefeitura, TheIbsCbsGroups) {
  struct Caso {
    const char* nome;
    std::string destinatario;
    int localidade;
    bool grupoDps;
    bool grupoNfse;
  };
  const Caso casos[] = {
      {"no data", "", 0, false, false},
      {"a destination name alone", "Destino Ltda", 0, true, false},
      {"a place of incidence", "", 4205407, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe& nota = NovaNota();
    nota.IBSCBS = {};
    nota.IBSCBS.dest.xNome = c.destinatario;
    nota.infNFSe.IBSCBS.cLocalidadeIncid = c.localidade;
    nota.infNFSe.IBSCBS.xLocalidadeIncid = c.localidade ? "Florianopolis" : "";
    const std::string rps = Rps(nota);
    const size_t fim = rps.find("</InfDeclaracaoPrestacaoServico>");
    ASSERT_NE(fim, std::string::npos) << rps;
    EXPECT_EQ(rps.substr(0, fim).find("<IBSCBS>") != std::string::npos, c.grupoDps) << rps;
    EXPECT_EQ(rps.find("</InfDeclaracaoPrestacaoServico><IBSCBS><cLocalidadeIncid>4205407</cLocalidadeIncid>") !=
                  std::string::npos,
              c.grupoNfse)
        << rps;
  }
}

// The cancellation: the layout's message with the national data environment's key, motive code
// and motive after "CodigoCancelamento", escaped, signed as sent.
TEST_F(Tinus203NaPrefeitura, TheCancellationCarriesTheNationalFields) {
  OferecerOperacao("CancelarNFSe", "CancelarNfseEnvio", true,
                   "<CancelarNfseResposta xmlns=\"" + kNsAbrasf2 +
                       "\"><RetCancelamento><NfseCancelamento><Confirmacao><Pedido/><DataHora>2026-12-15T10:00:00"
                       "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>");
  TInfCancelamento inf;
  inf.NumeroNFSe = "321";
  inf.CodCancelamento = "3";
  inf.ChaveNFSe = "35503082212345678000199000000000032126121234567890";
  inf.MotCancelamento = "Erro & <duplicidade>";
  inf.CodMunicipio = 3550308;
  nfse().CancelarNFSe(inf);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<CodigoCancelamento>3</CodigoCancelamento><ADNChave>" + inf.ChaveNFSe +
                              "</ADNChave><ADNCodMotivo>3</ADNCodMotivo><ADNMotivo>Erro &amp; &lt;duplicidade&gt;"
                              "</ADNMotivo>"),
            std::string::npos)
      << mensagens[0];
  EXPECT_EQ(mensagens[0].rfind("<CancelarNfseEnvio xmlns=\"" + kNsAbrasf2 + "\"", 0), 0u) << mensagens[0];
}

// A 2.03 note is the national NFS-e with its access key, which the layout's cancellation names: a
// cancellation without it (none, or blanks) is refused naming the missing key and nothing reaches
// the city, never an empty "ADNChave".
TEST_F(Tinus203NaPrefeitura, ACancellationWithoutTheNotesKeyIsRefusedBeforeSending) {
  OferecerOperacao("CancelarNFSe", "CancelarNfseEnvio", true,
                   "<CancelarNfseResposta xmlns=\"" + kNsAbrasf2 +
                       "\"><RetCancelamento><NfseCancelamento><Confirmacao><Pedido/><DataHora>2026-12-15T10:00:00"
                       "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>");
  for (const char* chave : {"", "   "}) {
    SCOPED_TRACE(std::string("key \"") + chave + "\"");
    TInfCancelamento inf;
    inf.NumeroNFSe = "321";
    inf.CodCancelamento = "2";
    inf.ChaveNFSe = chave;
    inf.MotCancelamento = "Emitida em duplicidade";
    inf.CodMunicipio = 3550308;
    nfse().CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse().WebService().CancelaNFSe();
    EXPECT_EQ(Erros(r), (Mensagens{{"X118", "Chave da NFSe não informada."}}));
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.ArquivoEnvio.find("ADNChave"), std::string::npos) << r.ArquivoEnvio;
  }
  EXPECT_EQ(cidade.Mensagens(Caminho("CancelarNFSe")).size(), 0u);
}

// A synchronous batch: the NFS-e of the reply read from the national layout; the verification
// code and key are the digits of the Id; an item without "nDPS" is matched by its number.
// "ADNChave" is the national key's 50 digits: a key given as a note's "infNFSe" Id (with its "NFS")
// goes without the prefix; a key that is not 50 digits after that is refused naming it, and nothing
// reaches the city.
TEST_F(Tinus203NaPrefeitura, TheKeyIsWrittenAsItsFiftyDigitsOrRefusedNamingIt) {
  OferecerOperacao("CancelarNFSe", "CancelarNfseEnvio", true,
                   "<CancelarNfseResposta xmlns=\"" + kNsAbrasf2 +
                       "\"><RetCancelamento><NfseCancelamento><Confirmacao><Pedido/><DataHora>2026-12-15T10:00:00"
                       "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>");
  const std::string digitos = "24026002211222333000181000000000001261212345678901";
  ASSERT_EQ(digitos.size(), 50u);
  const struct {
    std::string dada;
    std::string escrita;  // empty: refused
  } casos[] = {
      {digitos, digitos},
      {"NFS" + digitos, digitos},
      {" NFS" + digitos + " ", digitos},
      {"NFS" + digitos.substr(1), ""},
      {digitos + "1", ""},
      {"NFS" + digitos + "1", ""},
      {"NFSe" + digitos, ""},
      {"nfs" + digitos, ""},
      {"DPS" + digitos, ""},
      {digitos.substr(0, 49) + "A", ""},
  };
  size_t enviadas = 0;
  for (const auto& caso : casos) {
    SCOPED_TRACE("key \"" + caso.dada + "\"");
    TInfCancelamento inf;
    inf.NumeroNFSe = "1";
    inf.CodCancelamento = "2";
    inf.ChaveNFSe = caso.dada;
    inf.MotCancelamento = "Emitida em duplicidade";
    inf.CodMunicipio = 2402600;
    nfse().CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse().WebService().CancelaNFSe();
    const auto mensagens = cidade.Mensagens(Caminho("CancelarNFSe"));
    if (caso.escrita.empty()) {
      EXPECT_EQ(Erros(r), (Mensagens{{"X999", "Chave da NFSe inválida: " + rtl::Trim(caso.dada)}}));
      EXPECT_FALSE(r.Sucesso);
      EXPECT_EQ(mensagens.size(), enviadas);
      continue;
    }
    EXPECT_EQ(Erros(r), Mensagens{});
    ASSERT_EQ(mensagens.size(), ++enviadas);
    EXPECT_NE(mensagens.back().find("<ADNChave>" + caso.escrita + "</ADNChave>"), std::string::npos)
        << mensagens.back();
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

TEST_F(Tinus203NaPrefeitura, TheSendReplyReadsTheNationalNfse) {
  OferecerOperacao("RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio", true,
                   "<EnviarLoteRpsSincronoResposta xmlns=\"" + kNsAbrasf2 +
                       "\"><NumeroLote>6</NumeroLote><Protocolo>T203-6</Protocolo><ListaNfse><CompNfse>" +
                       NfseNacional("NFS3550308ABC99", "701", "15") + "</CompNfse><CompNfse>" +
                       NfseNacional("NFS3550308XYZ11", "702", "") + "</CompNfse></ListaNfse>"
                       "</EnviarLoteRpsSincronoResposta>");
  NovaNota("15");
  nfse().Emitir("6", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(Erros(r), Mensagens{});
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(0)->NumeroNota, "701");
  EXPECT_EQ(r.Resumos.Items(0)->CodigoVerificacao, "355030899");
  EXPECT_EQ(r.Resumos.Items(0)->ChaveDFe, "355030899");
  EXPECT_EQ(r.Resumos.Items(0)->NumeroRps, "15");
  EXPECT_EQ(r.Resumos.Items(0)->SerieRps, "B");
  EXPECT_EQ(r.Resumos.Items(1)->NumeroNota, "702");
  EXPECT_EQ(r.Resumos.Items(1)->NumeroRps, "");
  EXPECT_EQ(r.Resumos.Items(1)->CodigoVerificacao, "355030811");
  TNotaFiscal* nota = nfse().NotasFiscais().FindByRps("15");
  ASSERT_NE(nota, nullptr);
  EXPECT_NE(nota->XmlNfse().find("NFS3550308ABC99"), std::string::npos) << nota->XmlNfse();
  // The message went as the Body's child, signed, in the ABRASF 2.0x namespace.
  const auto mensagens = cidade.Mensagens(Caminho("RecepcionarSincrono"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<EnviarLoteRpsSincronoEnvio xmlns=\"" + kNsAbrasf2 + "\"", 0), 0u) << mensagens[0];
}

// The published schema also declares each answer held inline in the operation's wrapper
// ("<message>Response"): a city answering so is read as one answering in "outputXML" — the
// synchronous batch's note, the batch query's, the query by RPS's and the cancellation's
// confirmation — never "X202" for want of the list.
TEST_F(Tinus203NaPrefeitura, AnAnswerInlineInThePublishedWrapperIsRead) {
  const std::string nfse701 = "<ListaNfse><CompNfse>" + NfseNacional("NFS3550308ABC99", "701", "15") + "</CompNfse></ListaNfse>";
  const struct {
    const char* chave;
    const char* acao;
    bool assinada;
    std::string resposta;
  } casos[] = {
      {"RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio", true,
       "<EnviarLoteRpsSincronoResposta><NumeroLote>6</NumeroLote><Protocolo>T203-6</Protocolo>" + nfse701 +
           "</EnviarLoteRpsSincronoResposta>"},
      {"ConsultarLote", "ConsultarLoteRpsEnvio", false,
       "<ConsultarLoteRpsResposta><Situacao>4</Situacao>" + nfse701 + "</ConsultarLoteRpsResposta>"},
      {"ConsultarNFSeRps", "ConsultarNfseRpsEnvio", false,
       "<ConsultarNfseRpsResposta><CompNfse>" + NfseNacional("NFS3550308ABC99", "701", "15") +
           "</CompNfse></ConsultarNfseRpsResposta>"},
      {"CancelarNFSe", "CancelarNfseEnvio", true,
       "<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
       "<IdentificacaoNfse><Numero>701</Numero></IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento>"
       "</InfPedidoCancelamento></Pedido><DataHora>2026-12-15T10:00:00</DataHora></Confirmacao></NfseCancelamento>"
       "</RetCancelamento></CancelarNfseResposta>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    SetUp();
    OferecerOperacao(c.chave, c.acao, c.assinada, c.resposta, false, true);
    NovaNota("15");
    const TNFSeWebserviceResponse* r = nullptr;
    const std::string chave = c.chave;
    if (chave == "RecepcionarSincrono") {
      nfse().Emitir("6", TmodoEnvio::meLoteSincrono, false);
      r = &nfse().WebService().Emite();
    } else if (chave == "ConsultarLote") {
      nfse().ConsultarLoteRps("T203-A6", "6");
      r = &nfse().WebService().ConsultaLoteRps();
    } else if (chave == "ConsultarNFSeRps") {
      nfse().ConsultarNFSePorRps("15", "B", "1");
      r = &nfse().WebService().ConsultaNFSeporRps();
    } else {
      TInfCancelamento inf;
      inf.NumeroNFSe = "701";
      inf.CodCancelamento = "2";
      inf.ChaveNFSe = "35503082212345678000199000000000070126121234567890";
      inf.MotCancelamento = "Emitida em duplicidade";
      inf.CodMunicipio = 3550308;
      nfse().CancelarNFSe(inf);
      r = &nfse().WebService().CancelaNFSe();
    }
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Erros(*r), Mensagens{});
    EXPECT_TRUE(r->Sucesso);
    if (chave == "CancelarNFSe") continue;
    TNotaFiscal* nota = nfse().NotasFiscais().FindByRps("15");
    ASSERT_NE(nota, nullptr);
    EXPECT_NE(nota->XmlNfse().find("NFS3550308ABC99"), std::string::npos) << nota->XmlNfse();
  }
}

// A reply whose NFS-e names another RPS (its DPS's number or series) issues nothing for the RPS
// sent: no note of the emission is taken and no note file is written.
TEST_F(Tinus203NaPrefeitura, AReplyAboutAnotherRpsIssuesNothing) {
  const struct {
    const char* caso;
    std::string dps;
  } casos[] = {
      {"another number", "<DPS><infDPS Id=\"DPS1\"><serie>B</serie><nDPS>99</nDPS></infDPS></DPS>"},
      {"another series", "<DPS><infDPS Id=\"DPS1\"><serie>7</serie><nDPS>15</nDPS></infDPS></DPS>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    OferecerOperacao("RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio", true,
                     "<EnviarLoteRpsSincronoResposta xmlns=\"" + kNsAbrasf2 +
                         "\"><ListaNfse><CompNfse><Nfse><infNFSe Id=\"NFS3550308ABC99\"><nNFSe>701</nNFSe>"
                         "<dhProc>2026-12-15T09:00:00-03:00</dhProc><cStat>100</cStat>" + c.dps +
                         "</infNFSe></Nfse></CompNfse></ListaNfse></EnviarLoteRpsSincronoResposta>");
    NovaNota("15");
    nfse().Emitir("6", TmodoEnvio::meLoteSincrono, false);
    EXPECT_EQ(nfse().NotaEmitidaDoRpsEnviado(), nullptr);
    EXPECT_NE(nfse().NotaEmitidaDeOutroRps(), "");
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path()))
      EXPECT_FALSE(e.path().filename().string().ends_with("-nfse.xml")) << e.path();
  }
}

// The asynchronous batch: no "xmlns:nfse" on the envelope; the protocol read, no NFS-e list asked.
TEST_F(Tinus203NaPrefeitura, TheAsynchronousBatchDeclaresNoNfsePrefix) {
  OferecerOperacao("Recepcionar", "EnviarLoteRpsEnvio", true,
                   "<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf2 +
                       "\"><NumeroLote>6</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                       "<Protocolo>T203-A6</Protocolo></EnviarLoteRpsResposta>",
                   true);
  NovaNota("15");
  nfse().Emitir("6", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "T203-A6");
}

// The batch query's NFS-e are the national layout's, as the send's reply carries them: each note
// summarised (the Id's digits its code and key), kept in the note of its RPS; a batch the city has
// not processed names no note and answers the city's message; an "Nfse" without "infNFSe" is
// unreadable.
TEST_F(Tinus203NaPrefeitura, TheBatchQueryReadsTheNationalNfse) {
  const struct {
    const char* caso;
    std::string conteudo;
    std::vector<std::string> erros;  // the codes answered
    const char* numero;              // the note kept in the RPS's note; empty: none
  } casos[] = {
      {"processed", "<Situacao>4</Situacao><ListaNfse><CompNfse>" + NfseNacional("NFS3550308ABC99", "701", "15") +
                        "</CompNfse></ListaNfse>",
       {}, "701"},
      {"not processed yet",
       "<ListaMensagemRetorno><MensagemRetorno><Codigo>E92</Codigo><Mensagem>Lote em processamento</Mensagem>"
       "</MensagemRetorno></ListaMensagemRetorno>",
       {"E92"}, ""},
      {"an Nfse without infNFSe", "<ListaNfse><CompNfse><Nfse><outro/></Nfse></CompNfse></ListaNfse>",
       {"X999"}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    OferecerOperacao("ConsultarLote", "ConsultarLoteRpsEnvio", false,
                     "<ConsultarLoteRpsResposta xmlns=\"" + kNsAbrasf2 + "\">" + c.conteudo +
                         "</ConsultarLoteRpsResposta>");
    NovaNota("15");
    nfse().ConsultarLoteRps("T203-A6", "6");
    const TNFSeConsultaLoteRpsResponse& r = nfse().WebService().ConsultaLoteRps();
    std::vector<std::string> codigos;
    for (const auto& [codigo, texto] : Erros(r)) codigos.push_back(codigo);
    EXPECT_EQ(codigos, c.erros) << ::testing::PrintToString(Erros(r));
    TNotaFiscal* nota = nfse().NotasFiscais().FindByRps("15");
    ASSERT_NE(nota, nullptr);
    if (!*c.numero) {
      EXPECT_EQ(r.Resumos.Count(), 0);
      EXPECT_EQ(nota->XmlNfse(), "");
      continue;
    }
    ASSERT_EQ(r.Resumos.Count(), 1);
    EXPECT_EQ(r.Resumos.Items(0)->NumeroNota, c.numero);
    EXPECT_EQ(r.Resumos.Items(0)->CodigoVerificacao, "355030899");
    EXPECT_EQ(r.Resumos.Items(0)->ChaveDFe, "355030899");
    EXPECT_EQ(r.Resumos.Items(0)->NumeroRps, "15");
    EXPECT_EQ(r.Situacao, "4");
    EXPECT_NE(nota->XmlNfse().find("NFS3550308ABC99"), std::string::npos) << nota->XmlNfse();
  }
}

// An "Nfse" without "infNFSe" or a "DPS" without "infDPS" makes the reply unreadable: "X999", the
// items read before it kept.
TEST_F(Tinus203NaPrefeitura, AnNfseWithoutItsInformationIsX999) {
  struct Caso {
    const char* nome;
    std::string segunda;
  };
  const Caso casos[] = {
      {"Nfse without infNFSe", "<Nfse><outro/></Nfse>"},
      {"DPS without infDPS", "<Nfse><infNFSe Id=\"NFS2\"><nNFSe>702</nNFSe><DPS/></infNFSe></Nfse>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    OferecerOperacao("RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio", true,
                     "<EnviarLoteRpsSincronoResposta xmlns=\"" + kNsAbrasf2 + "\"><ListaNfse><CompNfse>" +
                         NfseNacional("NFS1", "701", "15") + "</CompNfse><CompNfse>" + c.segunda +
                         "</CompNfse></ListaNfse></EnviarLoteRpsSincronoResposta>");
    NovaNota("15");
    nfse().Emitir("6", TmodoEnvio::meLoteSincrono, false);
    const TNFSeEmiteResponse& r = nfse().WebService().Emite();
    const Mensagens erros = Erros(r);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].first, "X999");
    EXPECT_EQ(r.Resumos.Count(), 1);
  }
}

// The query by RPS: "CompNfse" right under the root is read; the "Nfse" element is stored.
TEST_F(Tinus203NaPrefeitura, TheQueryByRpsStoresTheNfseElement) {
  OferecerOperacao("ConsultarNFSeRps", "ConsultarNfseRpsEnvio", false,
                   "<ConsultarNfseRpsResposta xmlns=\"" + kNsAbrasf2 + "\"><CompNfse>" +
                       NfseNacional("NFS3550308ABC99", "701", "15") + "</CompNfse></ConsultarNfseRpsResposta>");
  NovaNota("15");
  nfse().ConsultarNFSePorRps("15", "B", "1");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto& r = nfse().WebService().ConsultaNFSeporRps();
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.NumeroNota, "701");
  EXPECT_EQ(r.CodigoVerificacao, "355030899");
  EXPECT_EQ(r.Status, 100);
  TNotaFiscal* nota = nfse().NotasFiscais().FindByRps("15");
  ASSERT_NE(nota, nullptr);
  // The element kept with the namespace the reply declared above it.
  EXPECT_NE(nota->XmlNfse().find("<Nfse xmlns=\"" + kNsAbrasf2 + "\"><infNFSe Id=\"NFS3550308ABC99\">"), std::string::npos)
      << nota->XmlNfse();
  EXPECT_EQ(nota->XmlNfse().find("CompNfse"), std::string::npos) << nota->XmlNfse();
}

// Operations the 2.03 service does not offer are refused by the client.
TEST_F(Tinus203NaPrefeitura, OperationsTheServiceDoesNotOfferAreRefused) {
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Cliente(TMetodo::tmConsultarNFSe)->ConsultarSituacao("", "<m/>"); }),
            "Serviço Consultar Situação não implementado para este provedor.");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Cliente(TMetodo::tmConsultarNFSe)->ConsultarNFSe("", "<m/>"); }),
            "Serviço Consultar NFSe não implementado para este provedor.");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// An NFS-e INI exactly as the national reader reads it; an RPS INI also fills the NFS-e IBS/CBS
// group from its section.
TEST_F(Tinus203NaPrefeitura, TheIniReading) {
  const std::string secao = "[IBSCBSNFSE]\ncLocalidadeIncid=4205407\nxLocalidadeIncid=Florianopolis\npRedutor=40\n";
  struct Caso {
    const char* nome;
    std::string ini;
    int localidadeTinus;
  };
  const Caso casos[] = {
      {"an RPS", "[IdentificacaoRps]\nNumero=15\nSerie=B\n[Servico]\nDiscriminacao=Teste\n" + secao, 4205407},
      {"an NFS-e", "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=701\n" + secao, -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe tinus, nacional;
    TNFSeR_Tinus203 leitor(Provedor());
    leitor.NFSe = &tinus;
    leitor.Arquivo = c.ini;
    ASSERT_TRUE(leitor.LerIni());
    TNFSeR_PadraoNacional referencia(Provedor());
    referencia.NFSe = &nacional;
    referencia.Arquivo = c.ini;
    ASSERT_TRUE(referencia.LerIni());
    EXPECT_EQ(tinus.tpXML, nacional.tpXML);
    EXPECT_EQ(tinus.Numero, nacional.Numero);
    EXPECT_EQ(tinus.IdentificacaoRps.Numero, nacional.IdentificacaoRps.Numero);
    EXPECT_EQ(tinus.Servico.Discriminacao, nacional.Servico.Discriminacao);
    const int esperado = c.localidadeTinus < 0 ? nacional.infNFSe.IBSCBS.cLocalidadeIncid : c.localidadeTinus;
    EXPECT_EQ(tinus.infNFSe.IBSCBS.cLocalidadeIncid, esperado);
    EXPECT_DOUBLE_EQ(tinus.infNFSe.IBSCBS.pRedutor, esperado ? 40 : 0);
  }
}

// Every send mode the provider offers, to the local homologation service's Tinus city: each RPS
// issued once as the national standard's NFS-e that names it (the batch's through its query), its
// key with the city's municipality, numbered after the last; the same RPS again refused with E10.
TEST(Tinus203NaCidadeDoServico, EverySendModeIssuesTheRpsOnce) {
  orvo::testing::TempDir pasta;
  const LinhaCidadeAbrasf2 linha = LinhaTinus203();  // the city keeps a reference to its row
  ComponenteNaCidadeAbrasf2 c(linha, pasta.path());
  c.nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  int rps = 31, numero = 0;
  for (const TmodoEnvio modo : {TmodoEnvio::meLoteSincrono, TmodoEnvio::meLoteAssincrono, TmodoEnvio::meUnitario}) {
    SCOPED_TRACE(static_cast<int>(modo));
    for (const bool repetido : {false, true}) {
      c.nfse.NotasFiscais().Clear();
      TNFSe& n = c.nfse.NotasFiscais().New()->NFSe();
      PreencherNotaAbrasf2(n);
      n.RpsSubstituido = TIdentificacaoRps{};
      n.Servico.CodigoNBS.clear();
      n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
      n.IdentificacaoRps.Numero = std::to_string(rps);
      c.nfse.Emitir("1", modo, false);
      const TNFSeEmiteResponse& envio = c.nfse.WebService().Emite();
      if (repetido) {
        ASSERT_FALSE(envio.Erros.Count() == 0);
        EXPECT_EQ(envio.Erros.Items(0)->Codigo, "E10");
        continue;
      }
      ASSERT_EQ(envio.Erros.Count(), 0) << envio.Erros.Items(0)->Descricao;
      if (modo == TmodoEnvio::meLoteAssincrono) {
        c.nfse.ConsultarLoteRps(envio.Protocolo);
        ASSERT_EQ(c.nfse.WebService().ConsultaLoteRps().Erros.Count(), 0);
      }
      const TNotaFiscal* nota = c.nfse.NotaEmitidaDoRpsEnviado();
      ASSERT_NE(nota, nullptr);
      EXPECT_EQ(nota->NFSe().infNFSe.nNFSe, std::to_string(++numero));
      EXPECT_NE(nota->XmlNfse().find("<nDPS>" + std::to_string(rps) + "</nDPS>"), std::string::npos);
      EXPECT_NE(nota->XmlNfse().find("<infNFSe Id=\"NFS2402600"), std::string::npos) << nota->XmlNfse();
    }
    EXPECT_EQ(c.cidade.Prefeitura().Findings(), std::vector<std::string>{});
    ++rps;
  }
}

// The service's Tinus city reads the published schema with the free-text pattern the transcription
// broke read as the model has it, and nothing else changed: the file's lines and the city's are the
// same but for those patterns. Read as written, the file refuses a cancellation's reason in words
// ("Emitida em duplicidade"); read by the city, it takes it, and still refuses what the model
// refuses (a reason opening with a blank, one with a character beyond "ÿ").
TEST(Tinus203NaCidadeDoServico, TheCityReadsThePublishedSchemaWithOnlyTheTranscribedPatternMended) {
  const std::string arquivo = orvo::testing::ReadFileBytes(ArquivoEsquemaTinus203());
  const std::string& lido = EsquemaTinus203DaCidade();
  const auto linhas = [](const std::string& t) {
    std::vector<std::string> r;
    std::istringstream in(t);
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
  };
  const std::vector<std::string> doArquivo = linhas(arquivo), daCidade = linhas(lido);
  ASSERT_EQ(doArquivo.size(), daCidade.size());
  int mudadas = 0;
  for (size_t i = 0; i < doArquivo.size(); ++i) {
    if (doArquivo[i] == daCidade[i]) continue;
    ++mudadas;
    EXPECT_EQ(foundation::SubstituirTextoRapido(doArquivo[i], kPadraoTextoTinus203Transcrito, kPadraoTextoAbrasf2),
              daCidade[i])
        << "line " << i + 1;
    EXPECT_NE(doArquivo[i].find("<pattern value=\""), std::string::npos) << "line " << i + 1;
  }
  // TSMotivo, TSDesc150, TSLogradouro, TSDesc255, TSDesc600.
  EXPECT_EQ(mudadas, 5);
  EXPECT_EQ(lido.find("%uFFFD"), std::string::npos);

  // A cancellation's identification and reason as the layout writes them, the reason varied.
  const auto pedido = [](const std::string& motivo) {
    return "<CancelarNfseEnvio xmlns=\"" + kNsAbrasf2 +
           "\"><Pedido><InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>1</Numero><CpfCnpj><Cnpj>"
           "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>2402600"
           "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento><ADNChave>" +
           std::string(50, '1') + "</ADNChave><ADNCodMotivo>2</ADNCodMotivo><ADNMotivo>" + motivo +
           "</ADNMotivo></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
  };
  EXPECT_NE(orvo::testing::ConferirEsquema(pedido("Emitida em duplicidade"), ArquivoEsquemaTinus203()), "");
  const struct {
    const char* motivo;
    bool aceito;
  } casos[] = {
      {"Emitida em duplicidade", true},
      {"Servi\u00e7o n\u00e3o prestado", true},
      {" Emitida em duplicidade", false},
      {"Emitida em duplicidade \u20ac", false},
  };
  for (const auto& caso : casos) {
    const std::string r =
        orvo::testing::ConferirEsquemaDoTexto(pedido(caso.motivo), lido, ArquivoEsquemaTinus203());
    EXPECT_EQ(r.empty(), caso.aceito) << caso.motivo << ": " << r;
  }
}

}  // namespace tinus203
}  // namespace
}  // namespace orvo::nfse::teste
