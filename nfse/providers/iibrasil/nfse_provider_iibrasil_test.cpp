// The iiBrasil provider against an iiBrasil city on the loopback service: the unit emission whose
// integrity digest the city recomputes with the openssl tool from the request it received (the RPS
// signature checked as well), the batch that carries none, the unit replies read from
// "InformacoesNfse", a notice in plain text, the writer's services and values groups with the CBS
// and IBS amounts and rates, the rooms in XML and in the INI form.
#include "nfse/providers/iibrasil/nfse_provider_iibrasil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/util_bytes.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/conferencia_independente.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace iibrasil {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsServico = "http://nfse.abrasf.org.br";
const std::string kNsLayout = kNsAbrasf2;
const std::string kChave = "K-77";

std::string Caminho(const std::string& chave) { return "/iibrasil/" + chave; }

// The digest the city expects at the end of the root ARaiz of the message: the root's content
// before "Integridade", its characters "!" to "~" only, then the key, SHA-512 by the openssl tool.
// A reason when the element is missing, misplaced or wrong.
std::string ConferirIntegridade(const std::string& AMensagem, const std::string& ARaiz) {
  const std::string fim = "</Integridade></" + ARaiz + ">";
  const size_t posFim = AMensagem.rfind(fim);
  if (posFim == std::string::npos) return "no Integridade as the last child of " + ARaiz;
  const size_t posInt = AMensagem.rfind("<Integridade>", posFim);
  const size_t abertura = AMensagem.find("<" + ARaiz);
  if (posInt == std::string::npos || abertura == std::string::npos) return "no root " + ARaiz;
  const size_t inicio = AMensagem.find('>', abertura) + 1;
  std::string filtrado;
  for (char c : AMensagem.substr(inicio, posInt - inicio))
    if (static_cast<unsigned char>(c) >= 33 && static_cast<unsigned char>(c) <= 126) filtrado += c;
  const std::string recebido = AMensagem.substr(posInt + 13, posFim - posInt - 13);
  return orvo::testing::ConferirResumo(filtrado + kChave, orvo::testing::AlgoritmoResumo::SHA512,
                                       orvo::testing::FormaResumo::Hex, recebido);
}

std::string Resposta(const std::string& elemento, const std::string& corpo) {
  return "<" + elemento + " xmlns=\"" + kNsLayout + "\">" + corpo + "</" + elemento + ">";
}

std::string Informacoes(const std::string& link) {
  return "<InformacoesNfse><NumeroNfse>901</NumeroNfse><SerieNfse>A1</SerieNfse>"
         "<CodigoVerificacao>QX7-22</CodigoVerificacao><LinkNfse>" +
         link + "</LinkNfse></InformacoesNfse>";
}

class IiBrasilNaPrefeitura : public ::testing::Test {
 protected:
  // A shop of São Paulo served by iiBrasil in homologation, every operation on its own path of the
  // city's plain port (the city asks no client certificate).
  void SetUp() override {
    TabelaMunicipal t;
    t.provedor = "iiBrasil";
    t.versao = "2.04";
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
      t.producao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = kChave;
  }
  // The operation as the city reads it; `raiz` set: the city recomputes its integrity digest;
  // `esquema` set: the city checks the message against that published schema.
  void Oferecer(const std::string& chave, const std::string& operacao, const std::string& raiz, bool assinada,
                std::vector<PrefeituraDeTeste::Resposta> respostas, const fs::path& esquema = {}) {
    OperacaoDaCidade op;
    op.esquema = esquema;
    op.caminho = Caminho(chave);
    op.elemento = "nfse:" + operacao + "Request";
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNsServico;
    op.filhoCabecalho = "nfseCabecMsg";
    op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
    op.assinada = assinada;
    op.elementoResposta = "ns2:" + operacao + "Response";
    op.declaracaoResposta = "xmlns:ns2=\"" + kNsServico + "\"";
    op.elementoResultado = "outputXML";
    if (!raiz.empty())
      op.conferirMensagem = [raiz](std::string& msg) { return ConferirIntegridade(msg, raiz); };
    else
      op.conferirMensagem = [](std::string& msg) {
        return msg.find("Integridade") == std::string::npos ? "" : "an Integridade where none is due";
      };
    cidade.Oferecer(op, std::move(respostas));
  }
  TOrvoNFSeProvideriiBrasil204& Provedor() {
    return dynamic_cast<TOrvoNFSeProvideriiBrasil204&>(*nfse.Provider());
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) {
    Mensagens e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  std::string Rps(const std::function<void(TNFSe&)>& ajuste, std::string* alertas = nullptr) {
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    ajuste(nota);
    std::string xml, a;
    nfse.Provider()->GerarXml(nota, xml, a);
    if (alertas) *alertas = a;
    return xml;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// The unit emission: "Integridade" the last child of "GerarNfseEnvio", equal to the digest the
// city recomputes with the key; the RPS signature still verifies; the SOAP action is the service
// namespace + "/GerarNfse"; the note's number, series, code and decoded address reach the response.
TEST_F(IiBrasilNaPrefeitura, TheUnitEmissionCarriesTheDigestTheCityRecomputes) {
  nfse.Provider()->ConfigAssinar().RpsGerarNFSe = true;
  Oferecer("GerarNFSe", "GerarNfse", "GerarNfseEnvio", true, {[](const std::string&) {
             return Resposta("GerarNfseResposta",
                             Informacoes(foundation::EncodeBase64("https://nfse.example/n?a=1&b=2")));
           }});
  PreencherNotaAbrasf2(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("5", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.NumeroNota, "901");
  EXPECT_EQ(r.SerieNota, "A1");
  EXPECT_EQ(r.CodigoVerificacao, "QX7-22");
  EXPECT_EQ(r.Link, "https://nfse.example/n?a=1&b=2");
  const auto brutos = cidade.Servico.Requests();
  ASSERT_EQ(brutos.size(), 1u);
  EXPECT_EQ(orvo::testing::LerPedido(brutos[0]).soapAction, std::optional<std::string>(kNsServico + "/GerarNfse"));
}

// The synchronous batch carries no integrity element.
TEST_F(IiBrasilNaPrefeitura, TheBatchCarriesNoDigest) {
  Oferecer("RecepcionarSincrono", "RecepcionarLoteRpsSincrono", "", false, {[](const std::string&) {
             return Resposta("EnviarLoteRpsSincronoResposta",
                             "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>Lote recusado"
                             "</Mensagem></MensagemRetorno></ListaMensagemRetorno>");
           }});
  PreencherNotaAbrasf2(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("6", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  // The batch is read as ABRASF 2.0x: its messages, then the missing list of notes.
  EXPECT_EQ(Erros(nfse.WebService().Emite()),
            (Mensagens{{"E10", "Lote recusado"}}));
}

// A note without a national tax code nor CBS and IBS amounts (the monitor's form gives none) goes
// as a batch iiBrasil's published schema takes: that schema has no "CodigoTributacaoNacional", so
// the writer leaves it out when the note has none.
TEST_F(IiBrasilNaPrefeitura, ANoteWithoutTheNationalCodeIsValidAgainstTheCitysSchema) {
  Oferecer("RecepcionarSincrono", "RecepcionarLoteRpsSincrono", "", false,
           {[](const std::string&) {
             return Resposta("EnviarLoteRpsSincronoResposta",
                             "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>Lote recusado"
                             "</Mensagem></MensagemRetorno></ListaMensagemRetorno>");
           }},
           orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "iiBrasil" / "schema_nfse_v1_IIBR.xsd");
  TNFSe& nota = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(nota);
  nota.Servico.CodigoTributacaoNacional.clear();
  nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse.WebService().Emite()), (Mensagens{{"E10", "Lote recusado"}}));
}

// Requests differing only in blanks, line breaks and accents get the same digest.
TEST_F(IiBrasilNaPrefeitura, BlanksBreaksAndAccentsDoNotChangeTheDigest) {
  auto digest = [this](const std::string& conteudo) {
    TNFSeEmiteResponse r;
    r.ArquivoEnvio = "<GerarNfseEnvio xmlns=\"" + kNsLayout + "\">" + conteudo + "</GerarNfseEnvio>";
    Provedor().ConferirSchema(r, TMetodo::tmGerar);
    const size_t a = r.ArquivoEnvio.find("<Integridade>");
    EXPECT_NE(a, std::string::npos) << r.ArquivoEnvio;
    EXPECT_TRUE(r.ArquivoEnvio.ends_with("</Integridade></GerarNfseEnvio>")) << r.ArquivoEnvio;
    return r.ArquivoEnvio.substr(a);
  };
  // Only the characters "!" to "~" count: an accented letter (its bytes beyond "~") as if absent.
  const std::string base = digest("<Rps><Discriminacao>Serviço de água</Discriminacao></Rps>");
  for (const std::string variante : {"<Rps>\n  <Discriminacao>Serviço de água</Discriminacao>\r\n</Rps>",
                                     "<Rps><Discriminacao>Serviço de àgua</Discriminacao></Rps>",
                                     "<Rps><Discriminacao>Servio de gua</Discriminacao></Rps>",
                                     "<Rps>\t<Discriminacao> Serviço  de água </Discriminacao></Rps>"})
    EXPECT_EQ(digest(variante), base) << variante;
  EXPECT_NE(digest("<Rps><Discriminacao>Serviço de águas</Discriminacao></Rps>"), base);
}

// The replies of the unit emission and of the query by RPS, as tables of cases.
TEST_F(IiBrasilNaPrefeitura, UnitRepliesReadFromInformacoesNfse) {
  const struct {
    const char* caso;
    std::string resposta;
    Mensagens erros;
    std::string link;
  } casos[] = {
      {"decoded address", Resposta("GerarNfseResposta", Informacoes(foundation::EncodeBase64("https://x.example/1"))),
       {}, "https://x.example/1"},
      {"no InformacoesNfse", Resposta("GerarNfseResposta", ""),
       {{"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}, ""},
      {"messages then the note",
       Resposta("GerarNfseResposta",
                "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>RPS ja informado</Mensagem>"
                "</MensagemRetorno></ListaMensagemRetorno>"),
       {{"E4", "RPS ja informado"}, {"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TNFSeEmiteResponse r;
    r.ModoEnvio = TmodoEnvio::meUnitario;
    r.ArquivoRetorno = c.resposta;
    Provedor().LerRespostaEmissao(r);
    EXPECT_EQ(Erros(r), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
    EXPECT_EQ(r.Link, c.link);

    TNFSeConsultaNFSeporRpsResponse q;
    q.ArquivoRetorno = c.resposta;
    Provedor().LerRespostaConsultaNFSePorRps(q);
    EXPECT_EQ(Erros(q), c.erros);
    EXPECT_EQ(q.Sucesso, c.erros.empty());
    EXPECT_EQ(q.Link, c.link);
  }
  TNFSeConsultaNFSeporRpsResponse vazia;
  Provedor().LerRespostaConsultaNFSePorRps(vazia);
  EXPECT_EQ(Erros(vazia), (Mensagens{{"X201", "WebService retornou um XML vazio."}}));
}

// A notice in plain text instead of a SOAP reply: one error without code holding the text, then
// the missing note.
TEST_F(IiBrasilNaPrefeitura, APlainTextNoticeIsOneMessage) {
  cidade.Servico.server().Route(Caminho("GerarNFSe"), [](const orvo::testing::RecordedRequest&) {
    return orvo::testing::RespostaCrua("text/plain; charset=utf-8", "Serviço fora do ar");
  });
  PreencherNotaAbrasf2(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("7", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Erros(nfse.WebService().Emite()), (Mensagens{{"", "Serviço fora do ar"}, {"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}));
}

// The services and values groups: CBS and IBS amounts and rates, two-decimal rates, the fields
// iiBrasil never takes left out.
TEST_F(IiBrasilNaPrefeitura, ServicesAndValuesGroups) {
  const std::string xml = Rps([](TNFSe& n) {
    n.Servico.Valores = TValores{};
    n.Servico.Valores.ValorServicos = 1000;
    n.Servico.Valores.ValorIss = 20;
    n.Servico.Valores.Aliquota = 2;
    n.Servico.Valores.ValorTotalTributos = 150;
    n.IBSCBS.valores.Cbs = 9;
    n.IBSCBS.valores.IbsMunicipal = 1;
    n.infNFSe.IBSCBS.valores.fed.pCBS = 0.9;
    n.infNFSe.IBSCBS.valores.mun.pIBSMun = 0.1;
    n.Servico.CodigoTributacaoNacional = "010101";
    n.Servico.CodigoNBS = "";
  });
  const size_t a = xml.find("<Servico>");
  const size_t b = xml.find("</Servico>");
  ASSERT_NE(a, std::string::npos) << xml;
  const std::string servico = xml.substr(a, b + 10 - a);
  const std::string valores =
      "<Servico><Valores><ValorServicos>1000.00</ValorServicos><ValorCbs>9.00</ValorCbs><ValorIbs>1.00</ValorIbs>"
      "<ValTotTributos>150.00</ValTotTributos><ValorIss>20.00</ValorIss><Aliquota>2.00</Aliquota>"
      "<AliquotaCbs>0.90</AliquotaCbs><AliquotaIbs>0.10</AliquotaIbs></Valores><IssRetido>";
  EXPECT_TRUE(servico.starts_with(valores)) << servico;
  for (const char* ausente : {"ExigibilidadeISS", "CodigoPais", "OutrasInformacoes", "CodigoServicoNacional",
                              "ListaItensServico"})
    EXPECT_EQ(servico.find(ausente), std::string::npos) << ausente << " in " << servico;
  EXPECT_NE(servico.find("<CodigoTributacaoNacional>010101</CodigoTributacaoNacional>"), std::string::npos);
  EXPECT_NE(xml.find("<TomadorServico>"), std::string::npos);
}

// Rooms: every one written; the alert only from the 1000th.
TEST_F(IiBrasilNaPrefeitura, RoomsAreAllWrittenTheAlertFromTheThousandth) {
  const struct {
    int quartos;
    bool alerta;
  } casos[] = {{0, false}, {1, false}, {999, false}, {1000, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.quartos);
    std::string alertas;
    const std::string xml = Rps(
        [&](TNFSe& n) {
          for (int i = 0; i < c.quartos; ++i) {
            TQuartoCollectionItem& q = *n.Quartos.New();
            q.CodigoInternoQuarto = i + 1;
            q.QtdHospedes = 2;
            q.CheckIn = rtl::EncodeDate(2026, 3, 1);
            q.QtdDiarias = 3;
            q.ValorDiaria = 150.5;
          }
        },
        &alertas);
    size_t n = 0;
    for (size_t p = xml.find("<Quarto>"); p != std::string::npos; p = xml.find("<Quarto>", p + 1)) ++n;
    EXPECT_EQ(n, static_cast<size_t>(c.quartos));
    EXPECT_EQ(xml.find("<Quartos>") != std::string::npos, c.quartos > 0);
    EXPECT_EQ(alertas.find("Máximo 999") != std::string::npos, c.alerta) << alertas;
    if (c.quartos == 1) {
      EXPECT_NE(xml.find("<Quarto><CodigoInternoQuarto>1</CodigoInternoQuarto><QtdHospedes>2</QtdHospedes>"
                         "<CheckIn>2026-03-01</CheckIn><QtdDiaria>3</QtdDiaria><ValorDiaria>150.50</ValorDiaria>"
                         "</Quarto>"),
                std::string::npos)
          << xml;
    }
  }
}

// The INI form's rooms: read in order up to the first section missing, empty or "FIM".
TEST_F(IiBrasilNaPrefeitura, IniRoomsStopAtTheFirstGap) {
  const struct {
    const char* caso;
    std::string ini;
    int quartos;
  } casos[] = {
      {"1 and 3", "[Quartos001]\nCodigoInternoQuarto=11\nQtdHospedes=2\nCheckIn=01/03/2026\nQtdDiarias=3\n"
                  "ValorDiaria=150,50\n[Quartos003]\nCodigoInternoQuarto=13\n", 1},
      {"1 and 2", "[Quartos001]\nCodigoInternoQuarto=11\n[Quartos002]\nCodigoInternoQuarto=12\n", 2},
      {"FIM", "[Quartos001]\nCodigoInternoQuarto=11\n[Quartos002]\nCodigoInternoQuarto=FIM\n", 1},
      {"empty", "[Quartos001]\nCodigoInternoQuarto=\n", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TNFSe nota;
    TNFSeR_iiBrasil204 leitor(*nfse.Provider());
    leitor.NFSe = &nota;
    rtl::TMemIniFile ini;
    ini.SetText(c.ini);
    leitor.LerSecaoQuartos(ini);
    ASSERT_EQ(nota.Quartos.Count(), c.quartos);
    if (std::string(c.caso) == "1 and 3") {
      const TQuartoCollectionItem& q = *nota.Quartos.Items(0);
      EXPECT_EQ(q.CodigoInternoQuarto, 11);
      EXPECT_EQ(q.QtdHospedes, 2);
      EXPECT_EQ(q.QtdDiarias, 3);
      EXPECT_DOUBLE_EQ(q.ValorDiaria, 150.5);
      EXPECT_DOUBLE_EQ(q.CheckIn, rtl::EncodeDate(2026, 3, 1));
    }
  }
}

// A number or a date of a room that is none stops the reading naming its section, key and text,
// never a 0 or no date in its place; a blank key reads as none (0, no date).
TEST_F(IiBrasilNaPrefeitura, AnUnreadableValueOfARoomIsRefused) {
  const struct {
    const char* chave;
    const char* erro;
  } casos[] = {
      {"CodigoInternoQuarto=1l", "[Quartos001] CodigoInternoQuarto=\"1l\": não é um número inteiro"},
      {"QtdHospedes=dois", "[Quartos001] QtdHospedes=\"dois\": não é um número inteiro"},
      {"CheckIn=31/02/2026", "[Quartos001] CheckIn=\"31/02/2026\": não é uma data válida"},
      {"CheckIn=amanha", "[Quartos001] CheckIn=\"amanha\": não é uma data válida"},
      {"QtdDiarias=3,5", "[Quartos001] QtdDiarias=\"3,5\": não é um número inteiro"},
      {"ValorDiaria=150,5O", "[Quartos001] ValorDiaria=\"150,5O\": não é um número"},
  };
  const auto ler = [this](const std::string& AIni, TNFSe& ANota) {
    TNFSeR_iiBrasil204 leitor(*nfse.Provider());
    leitor.NFSe = &ANota;
    rtl::TMemIniFile ini;
    ini.SetText(AIni);
    leitor.LerSecaoQuartos(ini);
  };
  for (const auto& c : casos) {
    TNFSe nota;
    const std::string chave = c.chave;
    const std::string ini = "[Quartos001]\n" +
                            (chave.starts_with("CodigoInternoQuarto=") ? chave : "CodigoInternoQuarto=11\n" + chave) + "\n";
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ler(ini, nota); }), c.erro) << c.chave;
  }
  TNFSe nota;
  ler("[Quartos001]\nCodigoInternoQuarto=11\nQtdHospedes=\nCheckIn= \nQtdDiarias=\nValorDiaria=\n", nota);
  ASSERT_EQ(nota.Quartos.Count(), 1);
  const TQuartoCollectionItem& q = *nota.Quartos.Items(0);
  EXPECT_EQ(q.QtdHospedes, 0);
  EXPECT_EQ(q.QtdDiarias, 0);
  EXPECT_DOUBLE_EQ(q.CheckIn, 0);
  EXPECT_DOUBLE_EQ(q.ValorDiaria, 0);
}

TEST(IiBrasilNoGerenciador, EveryVersionGivesTheIiBrasilProvider) {
  TOrvoNFSeX nfse;
  for (int v = 0; v < 10; ++v) {
    const auto versao = static_cast<TVersaoNFSe>(v);
    nfse.SetProvedor(TnfseProvedor::proiiBrasil, versao);
    EXPECT_TRUE(std::dynamic_pointer_cast<TOrvoNFSeProvideriiBrasil204>(nfse.Provider())) << v;
  }
}

}  // namespace iibrasil
}  // namespace
}  // namespace orvo::nfse::teste
