// The municipality's reply through the older NFS-e web-service base: a client run through
// Executar against the stand-in, whose scripted replies come in SOAP 1.1 and 1.2 envelopes,
// escaped, in CDATA, under prefixes and with HTML entities; the NFS-e they carry merged into the
// note list and saved in a temporary NFS-e folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/nfse_web_service_base.h"
#include "nfse_legacy/servicos/pnfs_servicos_test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using namespace teste_servicos;
using orvo::testing::ExceptionMessage;

// A client whose reply step extracts the reply with the provider file's groups and merges the
// NFS-e it carries.
class TNFSeServicoRetorno : public TNFSeWebService {
 public:
  using TNFSeWebService::TNFSeWebService;
  using TNFSeWebService::GerarRetornoNFSe;
  using TNFSeWebService::MontarXmlNFSeEL;
  using TNFSeWebService::MontarXmlNFSeEquiplano;
  TLayOutNFSe LayoutTeste = LayNfseConsultaLote;
  bool Sucesso = false;
  // The protocol the request asks by, as a batch query sets it before sending (none: left as is).
  std::optional<std::string> ProtocoloPedido;

 protected:
  std::string NomeDaClasse() const override { return "TNFSeServicoRetorno"; }
  void Clear() override {
    TNFSeWebService::Clear();
    FPStatus = stNFSeConsulta;
    FPLayout = LayoutTeste;
    FPArqEnv = "";
    FPArqResp = "";
  }
  void DefinirURL() override {
    FPLayout = LayoutTeste;
    TNFSeWebService::DefinirURL();
  }
  void DefinirServicoEAction() override {
    FPServico = "ConsultarLoteRps";
    FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.Recepcionar;
    TNFSeWebService::DefinirServicoEAction();
  }
  void DefinirDadosMsg() override {
    FxsdServico = "nfse_v2-04.xsd";
    InicializarDadosMsg(false);
    FPDadosMsg = "<ConsultarLoteRpsEnvio/>";
    if (ProtocoloPedido) FProtocolo = *ProtocoloPedido;
    FDadosEnvelope = FPConfiguracoesNFSe->Geral().ConfigEnvelope.Recepcionar.Envelope;
  }
  bool TratarResposta() override {
    const TConfigGrupoMsgRet& g = FPConfiguracoesNFSe->Geral().ConfigGrupoMsgRet;
    FPRetWS = ExtrairRetorno(g.GrupoMsg, g.Recepcionar);
    Sucesso = ExtrairNotasRetorno();
    return true;
  }
};

// One ABRASF 2.04 NFS-e for an RPS.
std::string NfseRetornoWs(const std::string& numero, const std::string& rps, const std::string& serie = "A") {
  return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
         "</Numero><CodigoVerificacao>CV" + numero +
         "</CodigoVerificacao><DataEmissao>2022-08-02T09:00:00</DataEmissao><ValoresNfse><BaseCalculo>100.00"
         "</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.00</ValorIss><ValorLiquidoNfse>100.00"
         "</ValorLiquidoNfse></ValoresNfse><PrestadorServico><RazaoSocial>Prestadora</RazaoSocial></PrestadorServico>"
         "<OrgaoGerador><CodigoMunicipio>4106902</CodigoMunicipio><Uf>PR</Uf></OrgaoGerador>"
         "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"D" + numero +
         "\"><Rps><IdentificacaoRps><Numero>" + rps + "</Numero><Serie>" + serie +
         "</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2022-08-01</DataEmissao><Status>1</Status></Rps>"
         "<Competencia>2022-08-01</Competencia><Servico><Valores><ValorServicos>100.00</ValorServicos></Valores>"
         "<IssRetido>2</IssRetido><ItemListaServico>01.07</ItemListaServico><Discriminacao>Suporte</Discriminacao>"
         "<CodigoMunicipio>4106902</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico><Prestador>"
         "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
         "<TomadorServico><RazaoSocial>Cliente " + numero + "</RazaoSocial></TomadorServico>"
         "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
         "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

std::string ListaRetornoWs(const std::string& notas, const std::string& mensagens = "") {
  return "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + mensagens +
         (notas.empty() ? std::string() : "<ListaNfse>" + notas + "</ListaNfse>") + "</ConsultarLoteRpsResposta>";
}

std::string MensagemRetornoWs(const std::string& codigo) {
  return "<ListaMensagemRetorno><MensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>Texto " + codigo +
         "</Mensagem><Correcao>Corrija</Correcao></MensagemRetorno></ListaMensagemRetorno>";
}

std::string EscaparRetornoWs(const std::string& xml) {
  std::string r;
  for (const char c : xml) r += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
  return r;
}

class RetornoServicoNFSe : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    provedor.Envelope = kEnvelopeSoap11Servicos;
  }
  // Runs the client against the reply; the error text, empty when none.
  std::string Executar(const std::string& resposta) {
    Responder(resposta);
    return ExceptionMessage([&] { servico.Executar(); });
  }
  NotaFiscal& NovaNota(const std::string& numero, const std::string& serie) {
    NotaFiscal& n = nfse.NotasFiscais().Add();
    n.NFSe().IdentificacaoRps.Numero = numero;
    n.NFSe().IdentificacaoRps.Serie = serie;
    n.NFSe().IdentificacaoRps.Tipo = trRPS;
    return n;
  }
  std::vector<fs::path> ArquivosNFSe() const {
    std::vector<fs::path> achados;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      if (e.is_regular_file() && e.path().filename().string().find("-nfse.xml") != std::string::npos)
        achados.push_back(e.path());
    return achados;
  }

  TNFSeServicoRetorno servico{&nfse};
};

// However the municipality wraps its answer, the same result comes out.
TEST_F(RetornoServicoNFSe, EveryWrappingGivesTheSameResult) {
  const std::string resultado = "<EnviarLoteRpsResposta><Protocolo>77</Protocolo><Nome>Joao</Nome>"
                                "</EnviarLoteRpsResposta>";
  const std::string com_acento = "<EnviarLoteRpsResposta><Protocolo>77</Protocolo><Nome>Jo&atilde;o</Nome>"
                                 "</EnviarLoteRpsResposta>";
  struct Caso {
    const char* nome;
    std::string resposta;
    std::string remover;  // lines of the provider file's Remover section
  };
  const std::vector<Caso> casos = {
      {"escaped inside return", EnvelopeResposta("<ns2:RecepcionarLoteRpsResponse><return>" + EscaparRetornoWs(resultado) +
                                                 "</return></ns2:RecepcionarLoteRpsResponse>"), ""},
      {"plain in a SOAP 1.2 body", EnvelopeResposta(resultado, true), ""},
      {"under ns2 prefixes", EnvelopeResposta("<ns2:RecepcionarLoteRpsResponse xmlns:ns2=\"http://x\"><ns2:return>" +
                                              EscaparRetornoWs(resultado) + "</ns2:return></ns2:RecepcionarLoteRpsResponse>"),
       ""},
      {"in CDATA", EnvelopeResposta("<outputXML><![CDATA[" + resultado + "]]></outputXML>"), ""},
      {"HTML entity, accents removed", EnvelopeResposta("<return>" + EscaparRetornoWs(com_acento) + "</return>"), ""},
      {"line breaks removed", "<?xml version=\"1.0\"?>\r\n" + EnvelopeResposta("\r\n<return>" +
                                  EscaparRetornoWs("<EnviarLoteRpsResposta>&#xD;\n<Protocolo>77</Protocolo>"
                                          "<Nome>Jo#9ao</Nome></EnviarLoteRpsResposta>") + "</return>\n"),
       "QuebradeLinhaRetorno=1\nTabulacao=1\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    provedor.RemoverLinhas = c.remover;
    Municipio(4106902, "ABRASFv2");
    ASSERT_EQ(Executar(c.resposta), "");
    EXPECT_EQ(servico.RetWS(), resultado);
  }

  // The provider's groups: the message group first, then the result group inside it.
  provedor.RemoverLinhas = "";
  provedor.GrupoMsg = "outputXML";
  provedor.GrupoRecepcionar = "EnviarLoteRpsResposta";
  Municipio(4106902, "ABRASFv2");
  ASSERT_EQ(Executar(EnvelopeResposta("<return>x</return><outputXML>" + EscaparRetornoWs(resultado) + "</outputXML>")), "");
  EXPECT_EQ(servico.RetWS(), "<Protocolo>77</Protocolo><Nome>Joao</Nome>");
  // A reply no wrapper name matches is used whole.
  provedor.GrupoMsg = "";
  provedor.GrupoRecepcionar = "";
  Municipio(4106902, "ABRASFv2");
  ASSERT_EQ(Executar(resultado), "");
  EXPECT_EQ(servico.RetWS(), resultado);
}

TEST_F(RetornoServicoNFSe, NotesMatchByNumberSeriesAndType) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  NotaFiscal& primeira = NovaNota("0001", "A");
  NovaNota("2", "A");
  Municipio(4106902, "ABRASFv2");
  ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(NfseRetornoWs("502", "2", "A") + NfseRetornoWs("501", "1")))), "");
  EXPECT_TRUE(servico.Sucesso);

  // "0001" is RPS 1: each NFS-e goes to the note of its RPS, whatever their order in the reply.
  TNotasFiscais& notas = nfse.NotasFiscais();
  ASSERT_EQ(notas.Count(), 2);
  EXPECT_TRUE(primeira.Confirmada);
  EXPECT_EQ(primeira.NFSe().Numero, "501");
  EXPECT_EQ(primeira.NFSe().CodigoVerificacao, "CV501");
  EXPECT_EQ(primeira.NFSe().IdentificacaoRps.Numero, "1");
  EXPECT_EQ(primeira.NFSe().Tomador.RazaoSocial, "Cliente 501");
  EXPECT_TRUE(notas[1].Confirmada);
  EXPECT_EQ(notas[1].NFSe().Numero, "502");

  // Each NFS-e named after its issuer, the municipality and its own number, in the NFS-e folder,
  // with the provider's template around it and the UTF-8 declaration in front.
  const std::string pasta = foundation::PastaComBarra(nfse.Configuracoes().Arquivos().GetPathNFSe());
  EXPECT_EQ(primeira.NomeArq, pasta + "11222333000181-4106902-501-nfse.xml");
  EXPECT_EQ(primeira.XMLNFSe.rfind("<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse versao=\"2.04\">", 0),
            0u);
  const std::string salvo = foundation::LerArquivoInteiro(primeira.NomeArq);
  EXPECT_EQ(salvo.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CompNfse", 0), 0u) << salvo.substr(0, 80);
  EXPECT_EQ(ArquivosNFSe().size(), 2u);

  // The result text of a reply without messages.
  EXPECT_EQ(servico.aMsg(), "Método........ : Consultar Lote\r\nSituação...... : 4\r\nRecebimento... : " +
                                rtl::DateTimeToStr(rtl::EncodeDateTime(2022, 8, 2, 9, 0, 0, 0),
                                                   rtl::BrazilianFormatSettings()) +
                                "\r\nProtocolo..... : \r\nProvedor...... : ABRASFv2\r\n");
  EXPECT_EQ(servico.Msg(), "");
}

// A batch's reply whose notes are all of RPS the batch did not carry is no note of it: each is
// reported naming its RPS and the batch's, and none is kept.
TEST_F(RetornoServicoNFSe, NotesOnlyOfRpsNotSentNameTheRpsSent) {
  NotaFiscal& primeira = NovaNota("41", "A");
  NotaFiscal& segunda = NovaNota("42", "A");
  Municipio(4106902, "ABRASFv2");
  ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(NfseRetornoWs("501", "7") + NfseRetornoWs("502", "8", "B")))),
            "");
  EXPECT_FALSE(servico.Sucesso);
  EXPECT_NE(servico.Msg().find("A prefeitura devolveu a NFS-e 501 do RPS '7' série 'A', nenhum dos RPS '41' série "
                               "'A', '42' série 'A' enviados: essa nota não foi guardada; A prefeitura devolveu a "
                               "NFS-e 502 do RPS '8' série 'B', nenhum dos RPS '41' série 'A', '42' série 'A' "
                               "enviados: essa nota não foi guardada"),
            std::string::npos)
      << servico.Msg();
  EXPECT_FALSE(primeira.Confirmada);
  EXPECT_FALSE(segunda.Confirmada);
  EXPECT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_TRUE(primeira.NFSe().Numero.empty());
  EXPECT_TRUE(segunda.NFSe().Numero.empty());
}

TEST_F(RetornoServicoNFSe, WithSavingOffTheNoteIsNamedButNothingIsWritten) {
  NotaFiscal& nota = NovaNota("7", "A");
  NovaNota("99", "A");
  Municipio(4106902, "ABRASFv2");
  ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(NfseRetornoWs("70", "7") + NfseRetornoWs("71", "99")))), "");
  EXPECT_NE(nota.NomeArq.find("/11222333000181-4106902-70-nfse.xml"), std::string::npos) << nota.NomeArq;
  EXPECT_FALSE(nota.XMLNFSe.empty());
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_NE(nfse.NotasFiscais()[1].NomeArq.find("/11222333000181-4106902-71-nfse.xml"), std::string::npos);
  EXPECT_TRUE(ArquivosNFSe().empty());
}

// A note saved is replaced only by itself (its number, code, RPS, issuer and municipality): a later
// note of the same number, of another RPS or with another code, is saved beside it under a name of
// its own RPS, the note saved before left byte for byte; the same note again leaves its file as it
// was too.
TEST_F(RetornoServicoNFSe, ASavedNoteIsReplacedOnlyByItself) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  Municipio(4106902, "ABRASFv2");
  const std::string pasta = foundation::PastaComBarra(nfse.Configuracoes().Arquivos().GetPathNFSe());
  const auto enviar = [&](const std::string& rps, const std::string& nota) {
    nfse.NotasFiscais().Clear();
    NotaFiscal& enviada = NovaNota(rps, "A");
    EXPECT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(nota))), "");
    EXPECT_TRUE(enviada.Confirmada) << servico.Msg();
    return enviada.NomeArq;
  };
  const std::string nome = "11222333000181-4106902-501";
  ASSERT_EQ(enviar("41", NfseRetornoWs("501", "41")), pasta + nome + "-nfse.xml");
  const std::string primeira = foundation::LerArquivoInteiro(pasta + nome + "-nfse.xml");
  const struct {
    const char* caso;
    std::string rps, nota, arquivo;
  } casos[] = {
      {"another RPS", "42", NfseRetornoWs("501", "42"), nome + "-rps-42-A-nfse.xml"},
      {"another code", "41", std::regex_replace(NfseRetornoWs("501", "41"), std::regex("CV501"), "CVOUTRO"),
       nome + "-rps-41-A-nfse.xml"},
      {"itself again", "41", NfseRetornoWs("501", "41"), nome + "-nfse.xml"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(enviar(c.rps, c.nota), pasta + c.arquivo);
    EXPECT_EQ(foundation::LerArquivoInteiro(pasta + nome + "-nfse.xml"), primeira);
  }
  EXPECT_EQ(ArquivosNFSe().size(), 3u);

  // A file of that note under the name an earlier version gave it ("<number><RPS series>") is the
  // note's file while there is none of its name now: a reply with the same note keeps it, byte for
  // byte, and writes no second copy.
  std::filesystem::rename(pasta + nome + "-nfse.xml", pasta + "501A-nfse.xml");
  EXPECT_EQ(enviar("41", NfseRetornoWs("501", "41")), pasta + "501A-nfse.xml");
  EXPECT_EQ(foundation::LerArquivoInteiro(pasta + "501A-nfse.xml"), primeira);
  EXPECT_FALSE(std::filesystem::exists(pasta + nome + "-nfse.xml"));
  EXPECT_EQ(ArquivosNFSe().size(), 3u);
}

// Two municipalities' notes of one number and one key text (a key that holds no municipality, as
// Infisc's): each in a file of its own, named by its municipality; a note of another municipality
// found under the name is never taken for the same note.
TEST_F(RetornoServicoNFSe, AnotherMunicipalitysNoteOfTheSameNumberKeepsItsOwnFile) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  const auto enviar = [&](int municipio) {
    Municipio(municipio, "ABRASFv2");
    nfse.NotasFiscais().Clear();
    NotaFiscal& enviada = NovaNota("41", "A");
    EXPECT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(NfseRetornoWs("501", "41")))), "");
    EXPECT_TRUE(enviada.Confirmada) << servico.Msg();
    return enviada.NomeArq;
  };
  const std::string primeira = enviar(4106902);
  const std::string bytes = foundation::LerArquivoInteiro(primeira);
  const std::string segunda = enviar(4119905);
  EXPECT_NE(segunda, primeira);
  EXPECT_NE(segunda.find("-4119905-501-nfse.xml"), std::string::npos) << segunda;
  EXPECT_EQ(foundation::LerArquivoInteiro(primeira), bytes);
  EXPECT_EQ(ArquivosNFSe().size(), 2u);
}

// The number and series name the file but come from the remote server: they never lead out of
// the NFS-e folder. A number with path parts is no ABRASF note's: that reply is refused.
TEST_F(RetornoServicoNFSe, ANumberWithPathPartsStaysInTheNFSeFolder) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  Municipio(4106902, "ABRASFv2");
  Executar(EnvelopeResposta(ListaRetornoWs(NfseRetornoWs("../../x", "1", "/.."))));
  EXPECT_EQ(servico.FalhaLeitura(), "Campo <InfNfse/Numero> com conteúdo inválido: \"../../x\"");
  EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
  EXPECT_TRUE(ArquivosNFSe().empty());
  ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(NfseRetornoWs("77", "1", "/..")))), "");
  const std::string pasta = foundation::PastaComBarra(nfse.Configuracoes().Arquivos().GetPathNFSe());
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  const std::string& nome = nfse.NotasFiscais()[0].NomeArq;
  ASSERT_EQ(nome.rfind(pasta, 0), 0u) << nome;
  EXPECT_EQ(nome.find('/', pasta.size()), std::string::npos) << nome;
  EXPECT_EQ(nome.find("..", pasta.size()), std::string::npos) << nome;
  const auto arquivos = ArquivosNFSe();
  ASSERT_EQ(arquivos.size(), 1u);
  EXPECT_EQ(arquivos[0].string(), nome);
}

TEST_F(RetornoServicoNFSe, ResultTextAndSuccessByProvider) {
  struct Caso {
    const char* nome;
    const char* nome_provedor;
    int municipio;
    std::string mensagens;
    bool sucesso;
    int blocos;  // "Método..... : " blocks of messages
    bool bloco_sem_mensagens;
  };
  const std::vector<Caso> casos = {
      {"ABRASF, an L000 only", "ABRASFv2", 4106902, MensagemRetornoWs("L000"), true, 0, false},
      {"ABRASF, an E160", "ABRASFv2", 4106902, MensagemRetornoWs("E160"), true, 1, false},
      {"EgoverneISS, an L000 only", "EgoverneISS", 3205002, MensagemRetornoWs("L000"), false, 0, false},
      {"MegaSoft, an L000", "MegaSoft", 3132404, MensagemRetornoWs("L000"), true, 1, false},
      {"MegaSoft, an E1", "MegaSoft", 3132404, MensagemRetornoWs("E1"), true, 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    Municipio(c.municipio, c.nome_provedor);
    ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(NfseRetornoWs("5", "5"), c.mensagens))), "");
    EXPECT_EQ(servico.Sucesso, c.sucesso);
    const std::string& a = servico.aMsg();
    int blocos = 0;
    for (size_t p = a.find("Método..... : "); p != std::string::npos; p = a.find("Método..... : ", p + 1)) ++blocos;
    EXPECT_EQ(blocos, c.blocos) << a;
    EXPECT_EQ(a.find("Método........ : ") != std::string::npos, c.bloco_sem_mensagens) << a;
    if (c.blocos > 0) {
      EXPECT_NE(a.find("Código Erro : "), std::string::npos);
    }
    EXPECT_EQ(servico.Msg().empty(), c.blocos == 0);
  }

  // No message and no NFS-e: the four-line block, no receipt date.
  nfse.NotasFiscais().Clear();
  Municipio(4106902, "ABRASFv2");
  ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(""))), "");
  EXPECT_FALSE(servico.Sucesso);
  EXPECT_EQ(servico.aMsg(), "Método........ : Consultar Lote\r\nRecebimento... : \r\nProtocolo..... : \r\n"
                            "Provedor...... : ABRASFv2\r\n");
}

// Which providers take the protocol from the first NFS-e, and whose note of RPS 1 "A" is that of
// RPS 1 "B" too.
TEST_F(RetornoServicoNFSe, ProtocolAndMatchingByProvider) {
  struct Caso {
    const char* nome_provedor;
    int municipio;
    std::string protocolo;  // the service's protocol after merging RPS 1 "A" into its note
    bool le_a, le_b;        // the note sent as RPS 1 "A", as RPS 1 "B", takes the NFS-e
  };
  const std::vector<Caso> casos = {
      {"ABRASFv2", 4106902, "", true, false},
      {"VersaTecnologia", 3115300, "PR9", true, false},
      {"Tiplanv2", 3303500, "PR9", true, false},
      // NFSeBrasil's reader takes no note of the ABRASF 2.04 shape: the protocol only.
      {"NFSeBrasil", 3201209, "PR9", false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome_provedor);
    for (const char* serie : {"A", "B"}) {
      SCOPED_TRACE(serie);
      nfse.NotasFiscais().Clear();
      NotaFiscal& nota = NovaNota("1", serie);
      Municipio(c.municipio, c.nome_provedor);
      ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(NfseRetornoWs("5", "1"), "<Protocolo>PR9</Protocolo>"))), "");
      const bool sua = std::string(serie) == "A" ? c.le_a : c.le_b;
      EXPECT_EQ(nota.Confirmada, sua) << servico.Msg();
      if (std::string(serie) == "A") {
        EXPECT_EQ(servico.Protocolo(), c.protocolo);
      }
      // Another RPS's note is reported, never added.
      EXPECT_EQ(servico.Msg().find("A prefeitura devolveu a NFS-e 5 do RPS '1' série 'A'") != std::string::npos,
                c.le_a && !sua)
          << servico.Msg();
      EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
    }
  }
}

// A returned NFS-e is kept only for the RPS sent that it names, in each layout's reply: the note
// of the RPS sent is kept; a note of another RPS is reported naming that RPS, never added, kept or
// saved, and the reply is no success; of two notes, only the one of the RPS sent is kept.
TEST_F(RetornoServicoNFSe, ANoteIsKeptOnlyForTheRpsSentThatItNames) {
  // A returned note: its NFS-e number and the RPS it names.
  using Notas = std::vector<std::pair<std::string, std::string>>;
  const auto data = [] { return std::string("2026-12-17T09:00:00"); };
  const struct Leiaute {
    const char* nome;
    int municipio;
    const char* serie;  // the series of the RPS sent
    std::function<std::string(const Notas&)> resposta;
    bool uma_nota;  // the layout answers one note only
    // The note decides the success (DSF's batch query is a success by its code 203 or its date).
    bool sucesso_da_nota = true;
  } leiautes[] = {
      {"ABRASFv2", 4106902, "A",
       [](const Notas& notas) {
         std::string lista;
         for (const auto& [numero, rps] : notas) lista += NfseRetornoWs(numero, rps);
         return EnvelopeResposta(ListaRetornoWs(lista));
       },
       false},
      {"Equiplano", 3147105, "1",
       [&data](const Notas& notas) {
         std::string lista;
         for (const auto& [numero, rps] : notas)
           lista += "<nfse><nfse><nrNfs>" + numero + "</nrNfs><cdAutenticacao>CV" + numero +
                    "</cdAutenticacao><dtEmissaoNfs>" + data() + "</dtEmissaoNfs><nrRps>" + rps +
                    "</nrRps><nrEmissorRps>1</nrEmissorRps></nfse></nfse>";
         return EnvelopeResposta("<esConsultarLoteRpsResposta><listaNfse>" + lista +
                                 "</listaNfse></esConsultarLoteRpsResposta>");
       },
       false},
      {"EL", 3201308, "1",
       [&data](const Notas& notas) {
         std::string lista;
         for (const auto& [numero, rps] : notas)
           lista += "<nfeRpsNotaFiscal><idNota>ID" + numero + "</idNota><numero>" + numero +
                    "</numero><dataProcessamento>" + data() + "</dataProcessamento><situacao>A</situacao><rpsNumero>" +
                    rps + "</rpsNumero><idRps>R" + rps + "</idRps></nfeRpsNotaFiscal>";
         return EnvelopeResposta("<ns2:ConsultarLoteRpsEnvioResponse xmlns:ns2=\"http://www.el.com.br/nfse/xsd/el-nfse.xsd\">"
                                 "<return><notasFiscais>" + lista + "</notasFiscais></return>"
                                 "</ns2:ConsultarLoteRpsEnvioResponse>");
       },
       false},
      {"IssDSF", 3509502, "NF",
       [](const Notas& notas) {
         std::string lista;
         for (const auto& [numero, rps] : notas)
           lista += "<ConsultaNFSe><InscricaoPrestador>123456</InscricaoPrestador><NumeroNFe>" + numero +
                    "</NumeroNFe><CodigoVerificacao>CV" + numero + "</CodigoVerificacao><SerieRPS>NF</SerieRPS>"
                    "<NumeroRPS>" + rps + "</NumeroRPS></ConsultaNFSe>";
         return EnvelopeResposta("<RetornoConsultaLote><Cabecalho><Sucesso>true</Sucesso><NumeroLote>4</NumeroLote>"
                                 "</Cabecalho><ListaNFSe>" + lista + "</ListaNFSe></RetornoConsultaLote>");
       },
       false, false},
      {"IPM", 4202404, "1",
       [](const Notas& notas) {
         return EnvelopeResposta("<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>" +
                                 notas[0].first + "</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>17/12/2026"
                                 "</data_nfse><hora_nfse>09:00:00</hora_nfse><cod_verificador_autenticidade>CV" +
                                 notas[0].first + "</cod_verificador_autenticidade><codigo_autenticidade>P" +
                                 notas[0].first + "</codigo_autenticidade><rps><nro_recibo_provisorio>" +
                                 notas[0].second + "</nro_recibo_provisorio><serie_recibo_provisorio>1"
                                 "</serie_recibo_provisorio></rps></retorno>");
       },
       true},
  };
  const struct {
    const char* caso;
    Notas notas;
    bool guardada;  // the note of RPS 41 kept as NFS-e 501
    bool outra;     // the answer reports NFS-e 777 of RPS 9999
  } casos[] = {
      {"its note", {{"501", "41"}}, true, false},
      {"another RPS's note", {{"777", "9999"}}, false, true},
      {"another's note, then its own", {{"777", "9999"}, {"501", "41"}}, true, true},
  };
  nfse.Configuracoes().Arquivos().Salvar = true;
  for (const Leiaute& l : leiautes) {
    SCOPED_TRACE(l.nome);
    for (const auto& c : casos) {
      if (l.uma_nota && c.notas.size() > 1) continue;
      SCOPED_TRACE(c.caso);
      fs::remove_all(nfse.Configuracoes().Arquivos().GetPathNFSe());
      nfse.NotasFiscais().Clear();
      NotaFiscal& enviada = NovaNota("41", l.serie);
      Municipio(l.municipio, l.nome);
      ASSERT_EQ(Executar(l.resposta(c.notas)), "");
      EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
      EXPECT_EQ(enviada.Confirmada, c.guardada);
      EXPECT_EQ(enviada.NFSe().Numero, c.guardada ? "501" : "");
      if (l.sucesso_da_nota || !c.guardada) {
        EXPECT_EQ(servico.Sucesso, c.guardada) << servico.Msg();
      }
      const auto arquivos = ArquivosNFSe();
      ASSERT_EQ(arquivos.size(), c.guardada ? 1u : 0u);
      if (c.guardada) {
        EXPECT_EQ(arquivos[0].string(), enviada.NomeArq);
        EXPECT_EQ(arquivos[0].filename().string().find("777"), std::string::npos) << arquivos[0];
      }
      EXPECT_EQ(servico.Msg().find("A prefeitura devolveu a NFS-e 777 do RPS '9999'") != std::string::npos, c.outra)
          << servico.Msg();
    }
  }

  // An IPM reply without its "rps" names no RPS: its one note is the RPS sent's.
  fs::remove_all(nfse.Configuracoes().Arquivos().GetPathNFSe());
  nfse.NotasFiscais().Clear();
  NotaFiscal& enviada = NovaNota("41", "1");
  Municipio(4202404, "IPM");
  ASSERT_STREQ(leiautes[4].nome, "IPM");
  const std::string ipm = leiautes[4].resposta({{"501", "41"}});
  ASSERT_EQ(Executar(std::regex_replace(ipm, std::regex("<rps>.*</rps>"), "")), "");
  EXPECT_TRUE(servico.Sucesso) << servico.Msg();
  EXPECT_TRUE(enviada.Confirmada);
  EXPECT_EQ(enviada.NFSe().Numero, "501");
  EXPECT_EQ(ArquivosNFSe().size(), 1u);
}

// What else tells a note of the RPS sent from another: its series and type, its issuer, and the
// city's number (an RPS returned without it was not issued, and nothing is saved under its name).
// With no RPS sent (a query by protocol), the reply's notes are the list.
TEST_F(RetornoServicoNFSe, TheSeriesTheIssuerAndTheNumberDecideTooAndAQueryListsEveryNote) {
  const struct {
    const char* caso;
    std::string nota;   // the reply's one note
    const char* falha;  // empty: the note of RPS 41 "A" is kept
  } casos[] = {
      {"another series", NfseRetornoWs("501", "41", "a"), "A prefeitura devolveu a NFS-e 501 do RPS '41' série 'a', não o RPS '41' série 'A' enviado"},
      {"another issuer",
       std::regex_replace(NfseRetornoWs("501", "41"), std::regex("11222333000181"), "99999999000191"),
       "A prefeitura devolveu a NFS-e 501 do RPS '41' série 'A' do prestador 99999999000191, não o RPS '41' série 'A' enviado"},
      {"the issuer in other digits", std::regex_replace(NfseRetornoWs("501", "41"), std::regex("11222333000181"), "011222333000181"), ""},
      {"no number", std::regex_replace(NfseRetornoWs("501", "41"), std::regex("<Numero>501</Numero>"), "<Numero></Numero>"),
       "A prefeitura devolveu o RPS '41' série 'A' sem o número da NFS-e: a nota não foi emitida"},
      // Without the note's own number, the RPS's number inside the note is no NFS-e number.
      {"no number element", std::regex_replace(NfseRetornoWs("501", "41"), std::regex("<Numero>501</Numero>"), ""),
       "A prefeitura devolveu o RPS '41' série 'A' sem o número da NFS-e: a nota não foi emitida"},
      {"neither number nor code",
       std::regex_replace(NfseRetornoWs("501", "41"), std::regex("<Numero>501</Numero><CodigoVerificacao>CV501"
                                                                 "</CodigoVerificacao>"),
                          ""),
       "A prefeitura devolveu o RPS '41' série 'A' sem o número da NFS-e: a nota não foi emitida"},
  };
  nfse.Configuracoes().Arquivos().Salvar = true;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    fs::remove_all(nfse.Configuracoes().Arquivos().GetPathNFSe());
    nfse.NotasFiscais().Clear();
    NotaFiscal& enviada = NovaNota("41", "A");
    enviada.NFSe().Prestador.Cnpj = "11.222.333/0001-81";
    Municipio(4106902, "ABRASFv2");
    ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(c.nota))), "");
    const bool guardada = std::string(c.falha).empty();
    EXPECT_EQ(servico.Sucesso, guardada) << servico.Msg();
    EXPECT_EQ(enviada.Confirmada, guardada);
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(ArquivosNFSe().size(), guardada ? 1u : 0u);
    EXPECT_NE(servico.Msg().find(c.falha), std::string::npos) << servico.Msg();
  }

  // No RPS: every note of the reply, a note without a number aside.
  fs::remove_all(nfse.Configuracoes().Arquivos().GetPathNFSe());
  nfse.NotasFiscais().Clear();
  ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(
                NfseRetornoWs("501", "41") + NfseRetornoWs("777", "9999", "B") +
                std::regex_replace(NfseRetornoWs("778", "9998"), std::regex("<Numero>778</Numero>"), "<Numero></Numero>") +
                std::regex_replace(NfseRetornoWs("779", "9997"), std::regex("<Numero>779</Numero>"), "")))),
            "");
  EXPECT_TRUE(servico.Sucesso);
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "501");
  EXPECT_EQ(nfse.NotasFiscais()[1].NFSe().Numero, "777");
  EXPECT_EQ(ArquivosNFSe().size(), 2u);
}

// São Paulo's key goes to the first note when it names that note's RPS (a key of another RPS, or
// of none, leaves it unconfirmed) and its mark decides; DSF succeeds on its code 203.
TEST_F(RetornoServicoNFSe, SaoPauloAndDsfReplies) {
  const auto sp = [](const std::string& sucesso, const std::string& rps = "1") {
    return "<RetornoConsulta><Cabecalho><Sucesso>" + sucesso + "</Sucesso></Cabecalho><ChaveNFeRPS><ChaveNFe>"
           "<NumeroNFe>900</NumeroNFe><CodigoVerificacao>CV9</CodigoVerificacao></ChaveNFe><ChaveRPS><SerieRPS>A"
           "</SerieRPS><NumeroRPS>" + rps + "</NumeroRPS></ChaveRPS></ChaveNFeRPS></RetornoConsulta>";
  };
  Municipio(3550308, "SP");
  for (const char* outro : {"9998", ""}) {
    SCOPED_TRACE(outro);
    nfse.NotasFiscais().Clear();
    NotaFiscal& alheia = NovaNota("1", "A");
    ASSERT_EQ(Executar(EnvelopeResposta(sp("true", outro))), "");
    EXPECT_FALSE(alheia.Confirmada);
    EXPECT_EQ(alheia.NFSe().Numero, "");
  }
  nfse.NotasFiscais().Clear();
  NotaFiscal& nota = NovaNota("1", "A");
  ASSERT_EQ(Executar(EnvelopeResposta(sp("true"))), "");
  EXPECT_TRUE(servico.Sucesso);
  EXPECT_TRUE(nota.Confirmada);
  EXPECT_EQ(nota.NFSe().Numero, "900");
  EXPECT_EQ(nota.NFSe().CodigoVerificacao, "CV9");
  EXPECT_EQ(nota.NFSe().SeriePrestacao, "A");
  EXPECT_EQ(servico.Protocolo(), "CV9");
  ASSERT_EQ(Executar(EnvelopeResposta(sp("false"))), "");
  EXPECT_FALSE(servico.Sucesso);

  const auto dsf = [](const std::string& codigo) {
    return "<RetornoConsultaLote><Cabecalho><Sucesso>false</Sucesso></Cabecalho><Erros><Erro><Codigo>" + codigo +
           "</Codigo><Descricao>Lote em processamento</Descricao></Erro></Erros></RetornoConsultaLote>";
  };
  Municipio(3509502, "IssDSF");
  ASSERT_EQ(Executar(EnvelopeResposta(dsf("203"))), "");
  EXPECT_TRUE(servico.Sucesso);
  EXPECT_NE(servico.Msg().find("Lote em processamento"), std::string::npos);
  ASSERT_EQ(Executar(EnvelopeResposta(dsf("204"))), "");
  EXPECT_FALSE(servico.Sucesso);
}

// São Paulo's protocol is the code of the key of the RPS sent, whatever follows it in the reply: an
// alert, an error of its own or the key of another RPS leaves it; a reply without such a key leaves
// the protocol the batch was asked by.
TEST_F(RetornoServicoNFSe, SaoPaulosProtocolIsTheCodeOfTheKeyOfTheRpsSent) {
  const auto chave = [](const std::string& nfse, const std::string& codigo, const std::string& rps) {
    return "<ChaveNFeRPS><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>" + nfse +
           "</NumeroNFe><CodigoVerificacao>" + codigo + "</CodigoVerificacao></ChaveNFe><ChaveRPS><InscricaoPrestador>"
           "12345678</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>" + rps + "</NumeroRPS></ChaveRPS>"
           "</ChaveNFeRPS>";
  };
  const std::string alerta_sem_chave = "<Alerta><Codigo>208</Codigo><Descricao>Alerta do lote</Descricao></Alerta>";
  const std::string alerta_do_rps =
      "<Alerta><Codigo>209</Codigo><Descricao>Alerta do RPS</Descricao><ChaveRPS><InscricaoPrestador>12345678"
      "</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>1</NumeroRPS></ChaveRPS></Alerta>";
  struct Caso {
    const char* nome;
    std::string corpo;
    const char* protocolo;
  } casos[] = {
      {"its key, then an alert without a key", chave("900", "CV9", "1") + alerta_sem_chave, "CV9"},
      {"its key, then an alert naming its RPS without a code", chave("900", "CV9", "1") + alerta_do_rps, "CV9"},
      {"its key, then another RPS's key", chave("900", "CV9", "1") + chave("901", "CV8", "9998"), "CV9"},
      {"another RPS's key, then its own", chave("901", "CV8", "9998") + chave("900", "CV9", "1"), "CV9"},
      {"an alert alone", alerta_sem_chave, "7"},
      {"another RPS's key alone", chave("901", "CV8", "9998"), "7"},
  };
  Municipio(3550308, "SP");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    NotaFiscal& nota = NovaNota("1", "A");
    nota.NFSe().Prestador.InscricaoMunicipal = "12345678";
    servico.ProtocoloPedido = "7";
    ASSERT_EQ(Executar(EnvelopeResposta("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho>" + c.corpo +
                                        "</RetornoConsulta>")),
              "");
    EXPECT_EQ(servico.Protocolo(), c.protocolo);
    EXPECT_EQ(nota.NFSe().Numero, std::string(c.protocolo) == "CV9" ? "900" : "");
  }
  // With no RPS sent (a query by the batch alone), the reply's keys give it.
  nfse.NotasFiscais().Clear();
  ASSERT_EQ(Executar(EnvelopeResposta("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho>" +
                                      chave("901", "CV8", "9998") + alerta_sem_chave + "</RetornoConsulta>")),
            "");
  EXPECT_EQ(servico.Protocolo(), "CV8");
  servico.ProtocoloPedido.reset();
}

// The DSF family's batch query gives the note's keys only: the note kept is a "Nota" of the city's
// number, verification code and batch followed by the RPS sent, for DSF as for Siat (never the
// bare keys, which name neither taker nor service).
TEST_F(RetornoServicoNFSe, TheDsfFamilysNoteIsTheCitysKeysWithTheRpsSent) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  const std::string lote =
      "<RetornoConsultaLote><Cabecalho><Sucesso>true</Sucesso><NumeroLote>4</NumeroLote></Cabecalho><ListaNFSe>"
      "<ConsultaNFSe><InscricaoPrestador>123456</InscricaoPrestador><NumeroNFe>31</NumeroNFe><CodigoVerificacao>"
      "CV31</CodigoVerificacao><SerieRPS>NF</SerieRPS><NumeroRPS>5</NumeroRPS></ConsultaNFSe></ListaNFSe>"
      "</RetornoConsultaLote>";
  const std::string rps =
      "<RPS Id=\"rps:5\"><Assinatura>ab</Assinatura><SerieRPS>NF</SerieRPS><NumeroRPS>5</NumeroRPS>"
      "<RazaoSocialTomador>Cliente</RazaoSocialTomador><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></RPS>";
  for (const auto& [codigo, provedor] : {std::pair{3509502, "IssDSF"}, std::pair{1501402, "Siat"}}) {
    SCOPED_TRACE(provedor);
    nfse.NotasFiscais().Clear();
    NotaFiscal& nota = NovaNota("5", "NF");
    nota.SetXMLOriginal(rps);
    Municipio(codigo, provedor);
    ASSERT_EQ(Executar(EnvelopeResposta(lote)), "");
    EXPECT_TRUE(nota.Confirmada);
    EXPECT_EQ(nota.XMLNFSe.rfind("<Nota><NumeroNota>31</NumeroNota><CodigoVerificacao>CV31</CodigoVerificacao>", 0), 0u)
        << nota.XMLNFSe;
    EXPECT_NE(nota.XMLNFSe.find("<RazaoSocialTomador>Cliente</RazaoSocialTomador>"), std::string::npos) << nota.XMLNFSe;
  }
}

// NFSeBrasil answers in Windows-1252, most providers in UTF-8: either reply reads right.
TEST_F(RetornoServicoNFSe, RepliesInEitherCodePageReadRight) {
  Geral().RetirarAcentos = false;
  for (const auto& [municipio, nome_provedor] : {std::pair{4106902, "ABRASFv2"}, std::pair{3201209, "NFSeBrasil"}}) {
    SCOPED_TRACE(nome_provedor);
    Municipio(municipio, nome_provedor);
    for (const char* nome : {"S\xC3\xA3o &amp; Cia", "S\xE3o &amp; Cia"}) {
      ASSERT_EQ(Executar(EnvelopeResposta(std::string("<return><Nome>") + nome + "</Nome></return>")), "");
      EXPECT_EQ(servico.RetWS(), "<Nome>São &amp; Cia</Nome>");
    }
  }
}

// The texts of the city's note stay XML text however the message came: the message sent as text
// (escaped once or twice, or in a CDATA section) is opened once per level, never the note's own
// texts, so a "&", "<" or ">" they hold is still escaped in what is read and saved.
TEST_F(RetornoServicoNFSe, TheNotesTextsStayEscapedHoweverTheMessageCame) {
  Geral().RetirarAcentos = false;
  const std::string nome = "<Nome>A &amp; B &lt;Filial&gt; &quot;Sul&quot; Ação</Nome>";
  struct Caso {
    const char* como;
    std::string retorno, esperado;
  };
  const std::vector<Caso> casos = {
      {"as XML", "<return>" + nome + "</return>", nome},
      {"escaped once", "<return>&lt;Nome&gt;A &amp;amp; B &amp;lt;Filial&amp;gt; &amp;quot;Sul&amp;quot; Ação&lt;/Nome&gt;"
                       "</return>", nome},
      {"escaped twice", "<return>&amp;lt;Nome&amp;gt;A &amp;amp;amp; B &amp;amp;lt;Filial&amp;amp;gt; "
                        "&amp;amp;quot;Sul&amp;amp;quot; Ação&amp;lt;/Nome&amp;gt;</return>", nome},
      {"in CDATA", "<outputXML><![CDATA[" + nome + "]]></outputXML>", nome},
      // A city that escapes only the markup of its message: a bare "&" is text.
      {"escaped without its ampersands", "<return>&lt;Nome&gt;A & B&lt;/Nome&gt;</return>", "<Nome>A &amp; B</Nome>"},
      {"a text in CDATA", "<return><Nome><![CDATA[A & B <Filial>]]></Nome></return>", "<Nome>A &amp; B &lt;Filial&gt;</Nome>"},
      {"an HTML entity", "<return><Nome>Jo&atilde;o &amp; Cia</Nome></return>", "<Nome>João &amp; Cia</Nome>"},
      // Text that merely ends in "lt;" or "gt;" is no escape.
      {"words ending in lt; and gt;", "<return><Nome>Consult; Salt; Bigt;</Nome></return>",
       "<Nome>Consult; Salt; Bigt;</Nome>"},
  };
  Municipio(4106902, "ABRASFv2");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.como);
    ASSERT_EQ(Executar(EnvelopeResposta(c.retorno)), "");
    EXPECT_EQ(servico.RetWS(), c.esperado);
  }
}

// The NFS-e a city returns with texts that need escaping is saved as the city wrote it: the file
// is XML whose texts read back as the city's.
TEST_F(RetornoServicoNFSe, ASavedNoteKeepsItsTextsEscaped) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  Geral().RetirarAcentos = false;
  NovaNota("1", "A");
  std::string nota = NfseRetornoWs("51", "1");
  nota = std::regex_replace(nota, std::regex("<Discriminacao>Suporte</Discriminacao>"),
                            "<Discriminacao>A &amp; B &lt;manutenção&gt; 5 &gt; 3</Discriminacao>");
  for (const bool escapada : {false, true}) {
    SCOPED_TRACE(escapada ? "the message escaped as text" : "the message as XML");
    for (const fs::path& p : ArquivosNFSe()) fs::remove(p);
    Municipio(4106902, "ABRASFv2");
    const std::string lista = ListaRetornoWs(nota);
    std::string texto;
    for (const char c : lista) texto += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
    ASSERT_EQ(Executar(EnvelopeResposta("<return>" + (escapada ? texto : lista) + "</return>")), "");
    EXPECT_TRUE(servico.Sucesso);
    const std::vector<fs::path> arquivos = ArquivosNFSe();
    ASSERT_EQ(arquivos.size(), 1u);
    const std::string salvo = orvo::testing::ReadFileBytes(arquivos[0]);
    EXPECT_NE(salvo.find("<Discriminacao>A &amp; B &lt;manutenção&gt; 5 &gt; 3</Discriminacao>"), std::string::npos) << salvo;
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, "A & B <manutenção> 5 > 3");
  }
}

TEST_F(RetornoServicoNFSe, NFSeDocumentsOfTheProvidersThatAssembleThem) {
  Municipio(4106902, "ABRASFv2");
  EXPECT_EQ(servico.GerarRetornoNFSe("<Nfse/>"), "<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse/></CompNfse>");
  // A provider file without the template keeps the note as the city returned it, never an empty
  // document in its place.
  Geral().ConfigGeral.RetornoNFSe.clear();
  EXPECT_EQ(servico.GerarRetornoNFSe("<Nfse/>"), "<Nfse/>");
  Municipio(4106902, "ABRASFv2");
  EXPECT_EQ(servico.MontarXmlNFSeEquiplano("<?xml version=\"1.0\"?><rps><nrRps>3</nrRps></rps>", "<nrNfse>9</nrNfse>"),
            "<compNfse xmlns=\"http://www.equiplano.com.br/esnfs\"><nfse><nrNfse>9</nrNfse><nrRps>3</nrRps></nfse>"
            "</compNfse>");
  // The note of a batch query, an "nfse" within the listing's "nfse", whose content was taken up to
  // the inner one's end (or whole): one "nfse" with the city's fields and the RPS's.
  for (const char* cidade : {"<nfse><nrNfse>9</nrNfse>", "<nfse><nrNfse>9</nrNfse></nfse>"})
    EXPECT_EQ(servico.MontarXmlNFSeEquiplano("<rps><nrRps>3</nrRps></rps>", cidade),
              "<compNfse xmlns=\"http://www.equiplano.com.br/esnfs\"><nfse><nrNfse>9</nrNfse><nrRps>3</nrRps></nfse>"
              "</compNfse>")
        << cidade;
  const std::string rps =
      "<Rps><Id>R1</Id><LocalPrestacao>1</LocalPrestacao><IssRetido>false</IssRetido>"
      "<DataEmissao>2022-08-01T10:00:00</DataEmissao><Identificacao><Tipo>RPS</Tipo></Identificacao>"
      "<DadosPrestador><x>p</x></DadosPrestador><DadosTomador><x>t</x></DadosTomador><Servicos><x>s</x></Servicos>"
      "<Valores><x>v</x></Valores><Status>1</Status><Signature>..</Signature></Rps>";
  EXPECT_EQ(servico.MontarXmlNFSeEL(rps, "<nfse><idNota>ID9</idNota><numero>9</numero><rpsnumero>3</rpsnumero></nfse>"),
            "<tcListaNFse xmlns=\"http://www.el.com.br/nfse/xsd/el-nfse.xsd\"><Nfse><Id>ID9</Id>"
            "<LocalPrestacao>1</LocalPrestacao><IssRetido>false</IssRetido><DataEmissao>2022-08-01T10:00:00"
            "</DataEmissao><IdentificacaoNfse><Numero>9</Numero><NumeroRps>3</NumeroRps><Serie>NFS-e</Serie>"
            "<Tipo>RPS</Tipo></IdentificacaoNfse><DadosPrestador><x>p</x></DadosPrestador><DadosTomador><x>t</x>"
            "</DadosTomador><Servicos><x>s</x></Servicos><Valores><x>v</x></Valores><Status>1</Status></Nfse>"
            "</tcListaNFse>");
  // EL's listing as its service writes it ("rpsNumero", "idNota"): the note keeps its RPS number.
  const std::string nota = servico.MontarXmlNFSeEL(
      rps, "<nfeRpsNotaFiscal><idNota>ID9</idNota><numero>9</numero><dataProcessamento>2022-08-01T10:05:00"
           "</dataProcessamento><situacao>A</situacao><rpsNumero>3</rpsNumero><idRps>R1</idRps></nfeRpsNotaFiscal>");
  EXPECT_NE(nota.find("<Nfse><Id>ID9</Id>"), std::string::npos) << nota;
  EXPECT_NE(nota.find("<IdentificacaoNfse><Numero>9</Numero><NumeroRps>3</NumeroRps>"), std::string::npos) << nota;
}

// e-Governe answers a note with its number, authenticator and link only: the note kept is those, the
// provider of the RPS sent and the note sent, without the issuer's access key; an answer without a number issued nothing and
// keeps nothing.
TEST_F(RetornoServicoNFSe, AnEGoverneNoteIsKeptWithTheNoteSentOnlyWhenTheCityNumberedIt) {
  const auto resposta = [](const std::string& numero) {
    return EnvelopeResposta("<EmitirResponse xmlns=\"http://tempuri.org/\"><EmitirResult><a:Autenticador>A9</a:Autenticador>"
                            "<a:Erro>false</a:Erro><a:Link>https://e.example/n?a=1&amp;b=2</a:Link>" + numero +
                            "</EmitirResult></EmitirResponse>");
  };
  nfse.Configuracoes().Arquivos().Salvar = true;
  for (const bool numerada : {true, false}) {
    SCOPED_TRACE(numerada);
    nfse.NotasFiscais().Clear();
    Municipio(3205002, "EgoverneISS");
    NotaFiscal& enviada = NovaNota("41", "1");
    // The provider as the form gave it to the RPS sent (the layout's RPS names it by its key alone).
    enviada.NFSe().Prestador.Cnpj = "11222333000181";
    enviada.NFSe().Prestador.InscricaoMunicipal = "4321";
    enviada.NFSe().PrestadorServico.RazaoSocial = "Loja & Cia Ltda";
    enviada.NFSe().PrestadorServico.NomeFantasia = "Loja";
    enviada.NFSe().PrestadorServico.Contato.Email = "nf@loja.com.br";
    enviada.SetXMLOriginal("<rgm:NotaFiscal><rgm1:Aliquota>2.0000</rgm1:Aliquota><rgm1:ChaveAutenticacao>chave-secreta"
                           "</rgm1:ChaveAutenticacao><rgm1:NumeroRecibo>41</rgm1:NumeroRecibo></rgm:NotaFiscal>");
    ASSERT_EQ(Executar(resposta(numerada ? "<a:Numero>9</a:Numero>" : "")), "");
    EXPECT_EQ(enviada.Confirmada, numerada);
    if (!numerada) {
      EXPECT_EQ(enviada.NomeArq, "");
      continue;
    }
    EXPECT_EQ(ArquivosNFSe().size(), 1u);
    const std::string nota = enviada.XMLNFSe;
    EXPECT_TRUE(nota.starts_with("<Nfse><Numero>9</Numero><Autenticador>A9</Autenticador>"
                                 "<Link>https://e.example/n?a=1&amp;b=2</Link><DataEmissao>"))
        << nota;
    EXPECT_TRUE(nota.ends_with("</DataEmissao><Prestador><CNPJ>11222333000181</CNPJ><InscricaoMunicipal>4321"
                               "</InscricaoMunicipal><RazaoSocial>Loja &amp; Cia Ltda</RazaoSocial><NomeFantasia>Loja"
                               "</NomeFantasia><Email>nf@loja.com.br</Email></Prestador><NotaFiscal><Aliquota>2.0000"
                               "</Aliquota><NumeroRecibo>41</NumeroRecibo></NotaFiscal></Nfse>"))
        << nota;
  }
}

// WebFisco answers the one RPS sent: its note is kept (what the city answered, then the RPS sent
// without the issuer's login) only when it names that RPS; a note of another RPS, a refusal and an
// "OK" without a note keep nothing and say why.
TEST_F(RetornoServicoNFSe, AWebFiscoNoteIsKeptOnlyWhenItNamesTheRpsSent) {
  const auto resposta = [](const std::string& item) {
    return EnvelopeResposta("<ns1:EnvNfeResponse xmlns:ns1=\"urn:x\"><return><item xsi:type=\"tns:EnvNfe\">" + item +
                            "</item></return></ns1:EnvNfeResponse>");
  };
  const std::string ok = "<okk xsi:type=\"xsd:string\">OK</okk>";
  const std::string nota_77 = "<nfenumero>1201</nfenumero><nfenumerorps>77</nfenumerorps><nfedata>2026-12-14</nfedata>"
                              "<nfehora>10:31:05</nfehora><nfeautenticacao>GU1201</nfeautenticacao>";
  const struct {
    const char* caso;
    std::string item;
    const char* falha;  // empty: the note is kept
  } casos[] = {
      {"its note", ok + nota_77, ""},
      {"another RPS's note", ok + std::regex_replace(nota_77, std::regex(">77<"), ">78<"),
       "A prefeitura devolveu a NFS-e 1201 do RPS '78', não o RPS '77' série '1' enviado: essa nota não foi guardada"},
      {"a refusal", "<okk>RPS 77 ja enviado</okk>", "RPS 77 ja enviado"},
      // An answer holding nothing of a note is said as such, with its start, and no code.
      {"an OK alone", ok, "Nenhum retorno reconhecido na resposta do webservice (nenhum recibo, situação ou nota na resposta)"},
  };
  nfse.Configuracoes().Arquivos().Salvar = true;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    nfse.NotasFiscais().Clear();
    Municipio(3505302, "WEBFISCO");
    NotaFiscal& enviada = NovaNota("77", "1");
    enviada.SetXMLOriginal("<EnvNfe><usuario xsi:type=\"xsd:string\">123456</usuario><pass xsi:type=\"xsd:string\">"
                           "654321</pass><prf xsi:type=\"xsd:string\">00.000.000/0000-00</prf><ctr xsi:type=\"xsd:"
                           "string\">77</ctr><val xsi:type=\"xsd:string\">100.00</val></EnvNfe>");
    ASSERT_EQ(Executar(resposta(c.item)), "");
    EXPECT_NE(servico.Msg().find(c.falha), std::string::npos) << servico.Msg();
    EXPECT_EQ(servico.Sucesso, std::string(c.falha).empty());
    EXPECT_EQ(enviada.Confirmada, std::string(c.falha).empty());
    if (!enviada.Confirmada) {
      EXPECT_EQ(enviada.NomeArq, "");
      continue;
    }
    EXPECT_EQ(enviada.NFSe().Numero, "1201");
    EXPECT_EQ(ArquivosNFSe().size(), 1u);
    // The note names the municipality the send went to as its issuing body: neither the answer nor
    // the RPS does.
    EXPECT_EQ(enviada.XMLNFSe, "<Nfse>" + nota_77 +
                                   "<OrgaoGerador><CodigoMunicipio>3505302</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>"
                                   "<EnvNfe><prf>00.000.000/0000-00</prf><ctr>77</ctr><val>100.00</val></EnvNfe></Nfse>");
  }

  // Queried without its RPS (the note list empty): the city's note is the answer, and the file
  // saved at the send, which holds the RPS sent, stays as it was and is the note's document.
  ASSERT_EQ(ArquivosNFSe().size(), 1u);
  const std::string salvo = orvo::testing::ReadFileBytes(ArquivosNFSe()[0]);
  nfse.NotasFiscais().Clear();
  ASSERT_EQ(Executar(resposta(ok + nota_77)), "");
  EXPECT_TRUE(servico.Sucesso) << servico.Msg();
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  const NotaFiscal& consultada = nfse.NotasFiscais()[0];
  EXPECT_TRUE(consultada.Confirmada);
  EXPECT_EQ(consultada.NFSe().Numero, "1201");
  EXPECT_EQ(consultada.XMLNFSe, salvo);
  ASSERT_EQ(ArquivosNFSe().size(), 1u);
  EXPECT_EQ(orvo::testing::ReadFileBytes(ArquivosNFSe()[0]), salvo);
}

// SigISS answers GerarNota in its rpc shape (every value typed with xsi:type) with the note's
// number, authenticity code and link only: the note sent takes them and is kept as SigISS's
// DadosNota of those and the data sent, never the password its RPS carried; an answer with
// Resultado 1 but no number, or a refusal, issued nothing and keeps nothing.
TEST_F(RetornoServicoNFSe, ASigIssNoteIsKeptAsItsDadosNotaOnlyWhenTheCityNumberedIt) {
  const auto resposta = [](const std::string& resultado, const std::string& numero, const std::string& erros) {
    const auto t = [](const char* nome, const char* tipo, const std::string& v) {
      return std::string("<") + nome + " xsi:type=\"xsd:" + tipo + "\">" + v + "</" + nome + ">";
    };
    return EnvelopeResposta("<ns1:GerarNotaResponse xmlns:ns1=\"urn:sigiss_ws\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><RetornoNota xsi:type=\"tns:tcRetornoNota\">" +
                            t("Resultado", "int", resultado) + t("Nota", "int", numero) +
                            t("autenticidade", "string", numero.empty() ? "" : "BRU" + numero) +
                            t("LinkImpressao", "string", "https://s.example/n?a=1&amp;b=2") + "</RetornoNota>" + erros +
                            "</ns1:GerarNotaResponse>");
  };
  const struct {
    const char* caso;
    std::string resposta;
    bool emitida;
  } casos[] = {
      {"no number", resposta("1", "", ""), false},
      {"refused", resposta("0", "", "<DescricaoErros><item><id xsi:type=\"xsd:string\">112</id><DescricaoProcesso>GerarNota"
                                     "</DescricaoProcesso><DescricaoErro>RPS ja convertido</DescricaoErro></item></DescricaoErros>"),
       false},
      {"issued", resposta("1", "5001", ""), true},
  };
  nfse.Configuracoes().Arquivos().Salvar = true;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    nfse.NotasFiscais().Clear();
    Municipio(3109006, "SigIss");
    NotaFiscal& enviada = NovaNota("41", "1");
    TNFSe& n = enviada.NFSe();
    n.Prestador.Senha = "senha&1";
    n.Tomador.RazaoSocial = "Cliente & Filhos";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    n.Servico.Discriminacao = "Suporte";
    n.Servico.CodigoTributacaoMunicipio = "0107";
    n.Servico.Valores.ValorServicos = 100;
    n.Servico.Valores.ValorIss = 2;
    n.Servico.Valores.Aliquota = 2;
    ASSERT_EQ(Executar(c.resposta), "");
    EXPECT_EQ(servico.Sucesso, c.emitida);
    EXPECT_EQ(enviada.Confirmada, c.emitida);
    if (!c.emitida) {
      EXPECT_EQ(enviada.NomeArq, "");
      EXPECT_TRUE(ArquivosNFSe().empty());
      continue;
    }
    EXPECT_EQ(n.Numero, "5001");
    EXPECT_EQ(n.CodigoVerificacao, "BRU5001");
    EXPECT_EQ(ArquivosNFSe().size(), 1u);
    const std::string nota = enviada.XMLNFSe;
    EXPECT_TRUE(nota.starts_with("<DadosNota><nota>5001</nota><autenticidade>BRU5001</autenticidade><dt_conversao>")) << nota;
    for (const char* dado : {"<rps_num>41</rps_num><rps_serie>1</rps_serie>", "<valor>100.00</valor>",
                             "<aliquota_atividade>2.00</aliquota_atividade><iss>2.00</iss><servico>0107</servico>",
                             "<razao_tomador>Cliente &amp; Filhos</razao_tomador>",
                             "<LinkImpressao>https://s.example/n?a=1&amp;b=2</LinkImpressao></DadosNota>"})
      EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
    EXPECT_EQ(nota.find("senha"), std::string::npos) << nota;
  }

  // Queried with no RPS sent and no file kept at the send: the note is the city's number, code
  // and link only, with no emission date of the query's time and no values, status or parties.
  for (const fs::path& arquivo : ArquivosNFSe()) fs::remove(arquivo);
  nfse.NotasFiscais().Clear();
  ASSERT_EQ(Executar(resposta("1", "5001", "")), "");
  EXPECT_TRUE(servico.Sucesso) << servico.Msg();
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  const NotaFiscal& consultada = nfse.NotasFiscais()[0];
  EXPECT_TRUE(consultada.Confirmada);
  EXPECT_EQ(consultada.NFSe().Numero, "5001");
  EXPECT_FALSE(consultada.NFSe().DataEmissao > 0);
  const std::string da_cidade = "<DadosNota><nota>5001</nota><autenticidade>BRU5001</autenticidade>"
                                "<LinkImpressao>https://s.example/n?a=1&amp;b=2</LinkImpressao></DadosNota>";
  EXPECT_EQ(consultada.XMLNFSe, da_cidade);
  ASSERT_EQ(ArquivosNFSe().size(), 1u);
  EXPECT_TRUE(orvo::testing::ReadFileBytes(ArquivosNFSe()[0]).ends_with(da_cidade));
}

// GeisWeb answers each RPS of the batch with its "Nfse": a note is kept only when it names an RPS
// sent; a note of another RPS, a refusal and an answer without a note keep nothing and say why.
TEST_F(RetornoServicoNFSe, AGeisWebNoteIsKeptOnlyWhenItNamesAnRpsSent) {
  const auto resposta = [](const std::string& conteudo) {
    return EnvelopeResposta("<ns1:EnviaLoteRpsResposta xmlns:ns1=\"urn:x\"><EnviaLoteRpsResposta>" +
                            EscaparRetornoWs(conteudo) + "</EnviaLoteRpsResposta></ns1:EnviaLoteRpsResposta>");
  };
  const auto nota = [](const std::string& rps) {
    return "<Nfse><IdentificacaoNfse><NumeroNfse>501</NumeroNfse><CodigoVerificacao>GW501</CodigoVerificacao>"
           "<NumeroRps>" + rps + "</NumeroRps></IdentificacaoNfse><DataEmissao>13/12/2026</DataEmissao>"
           "<DataLancamento>14/12/2026</DataLancamento><Servico><Valores><ValorServicos>100.00</ValorServicos>"
           "</Valores></Servico><OrgaoGerador><CodigoMunicipio>3512407</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>"
           "</Nfse>";
  };
  const struct {
    const char* caso;
    std::string conteudo;
    const char* falha;  // empty: the note is kept
  } casos[] = {
      {"its note", nota("61"), ""},
      {"another RPS's note", nota("62"), "A prefeitura devolveu a NFS-e 501 do RPS '62', não o RPS '61' série '1' enviado"},
      {"a refusal", "<Msg><Erro>E05</Erro><Status>RPS 61 ja informado</Status></Msg>", "RPS 61 ja informado"},
      {"nothing", "", "Nenhum retorno reconhecido na resposta do webservice"},
  };
  nfse.Configuracoes().Arquivos().Salvar = true;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    nfse.NotasFiscais().Clear();
    Municipio(3512407, "GeisWeb");
    NotaFiscal& enviada = NovaNota("61", "1");
    const size_t antes = ArquivosNFSe().size();
    ASSERT_EQ(Executar(resposta(c.conteudo)), "");
    EXPECT_NE(servico.Msg().find(c.falha), std::string::npos) << servico.Msg();
    EXPECT_EQ(servico.Sucesso, std::string(c.falha).empty()) << servico.Msg();
    EXPECT_EQ(enviada.Confirmada, std::string(c.falha).empty());
    EXPECT_EQ(ArquivosNFSe().size(), antes + (std::string(c.falha).empty() ? 1u : 0u));
    if (enviada.Confirmada) {
      EXPECT_EQ(enviada.NFSe().Numero, "501");
    }
  }
}

// Lencois answers the one note sent with its NFS-e: it is kept (the city's "Nota" as returned) only
// when the PAS it converted is the one sent, of the issuer sent; a note of another PAS or issuer, a
// refusal (an empty one too), a note that cannot be read, a reply without a note, an HTML page and
// a cut reply keep nothing and say why.
TEST_F(RetornoServicoNFSe, ALencoisNoteIsKeptOnlyWhenItNamesThePasSent) {
  const auto resposta = [](const std::string& conteudo) {
    return EnvelopeResposta("<GerarNotaFiscalResponse xmlns=\"http://tempuri.org/\"><GerarNotaFiscalResult>" +
                            EscaparRetornoWs(conteudo) + "</GerarNotaFiscalResult></GerarNotaFiscalResponse>");
  };
  const auto nota = [](const std::string& pas, const std::string& inscricao, const std::string& data) {
    return "<Retorno><url>https://l.example/n?n=301</url><Nota><Situacao>1</Situacao><Numero>301</Numero>"
           "<EmissaoData>" + data + "</EmissaoData><CodigoValidacao>LD301V</CodigoValidacao><Prestador>"
           "<Inscricao>11222333000181</Inscricao><InscricaoMunicipal>" + inscricao + "</InscricaoMunicipal></Prestador>"
           "<PAS><Numero>" + pas + "</Numero></PAS><Descricao>Suporte</Descricao><ValorTotal>100.00</ValorTotal>"
           "</Nota></Retorno>";
  };
  const struct {
    const char* caso;
    std::string resposta;
    const char* falha;  // empty: the note is kept
  } casos[] = {
      {"its note", resposta(nota("31", "4455", "2026-12-14")), ""},
      {"another PAS's note", resposta(nota("32", "4455", "2026-12-14")),
       "A prefeitura devolveu a NFS-e 301 do PAS '32', não o PAS '31' série '1' enviado: essa nota não foi guardada"},
      {"another issuer's note", resposta(nota("31", "9999", "2026-12-14")), "A prefeitura devolveu a NFS-e 301 do PAS '31' do prestador de inscrição municipal '9999', não o PAS '31' "
       "série '1' enviado"},
      {"a note whose date is none", resposta(nota("31", "4455", "2026-02-31")), "<EmissaoData> traz '2026-02-31'"},
      {"a refusal", resposta("<Retorno><Erros><Erro><Codigo>E41</Codigo><Descricao>PAS 31 ja convertido</Descricao>"
                             "</Erro></Erros></Retorno>"),
       "PAS 31 ja convertido"},
      {"an empty refusal", resposta("<Retorno><Erros><Erro/></Erros>" + nota("31", "4455", "2026-12-14").substr(9)),
       "Erro vazio"},
      // A reply the component can take nothing of is said as such, with the start of what came back.
      {"a Retorno without a note", resposta("<Retorno><url>x</url></Retorno>"),
       "Nenhum retorno reconhecido na resposta do webservice"},
      {"an HTML page", "<html><body>Servico indisponivel</body></html>",
       "Nenhum retorno reconhecido na resposta do webservice:\r\n<html><body>Servico indisponivel"},
      {"a cut reply", resposta(nota("31", "4455", "2026-12-14")).substr(0, 260),
       "Nenhum retorno reconhecido na resposta do webservice"},
  };
  nfse.Configuracoes().Arquivos().Salvar = true;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    nfse.NotasFiscais().Clear();
    Municipio(3513900, "Lencois");
    NotaFiscal& enviada = NovaNota("31", "1");
    enviada.NFSe().Prestador.InscricaoMunicipal = "4455";
    enviada.SetXMLOriginal("<Nota xmlns=\"NotaFiscal-Geracao.xsd\"><Versao>1.1</Versao><InscricaoMunicipal>4455"
                           "</InscricaoMunicipal><PASNF><Numero>31</Numero><Data>2026-12-14</Data></PASNF></Nota>");
    const size_t antes = ArquivosNFSe().size();
    ASSERT_EQ(Executar(c.resposta), "");
    EXPECT_NE(servico.Msg().find(c.falha), std::string::npos) << servico.Msg();
    EXPECT_EQ(servico.Sucesso, std::string(c.falha).empty()) << servico.Msg();
    EXPECT_EQ(enviada.Confirmada, std::string(c.falha).empty());
    EXPECT_EQ(ArquivosNFSe().size(), antes + (std::string(c.falha).empty() ? 1u : 0u));
    if (!enviada.Confirmada) {
      EXPECT_EQ(enviada.NomeArq, "");
      continue;
    }
    EXPECT_EQ(enviada.NFSe().Numero, "301");
    EXPECT_EQ(enviada.NFSe().CodigoVerificacao, "LD301V");
    EXPECT_EQ(enviada.NFSe().Link, "https://l.example/n?n=301");
    // The city's note as it returned it, in the provider file's template.
    EXPECT_NE(enviada.XMLNFSe.find("<Nota><Situacao>1</Situacao><Numero>301</Numero>"), std::string::npos)
        << enviada.XMLNFSe;
  }

  // Queried without its PAS (the note list empty): the note is the city's as returned, needing
  // nothing of the PAS sent.
  nfse.NotasFiscais().Clear();
  ASSERT_EQ(Executar(resposta(nota("31", "4455", "2026-12-14"))), "");
  EXPECT_TRUE(servico.Sucesso) << servico.Msg();
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  const NotaFiscal& consultada = nfse.NotasFiscais()[0];
  EXPECT_TRUE(consultada.Confirmada);
  EXPECT_EQ(consultada.NFSe().Numero, "301");
  EXPECT_NE(consultada.XMLNFSe.find("<Nota><Situacao>1</Situacao><Numero>301</Numero>"), std::string::npos)
      << consultada.XMLNFSe;
}

// Every layout's note goes through the one rule: its note is kept for the RPS sent that it names
// (the layout's own word for it, its issuer where the reply names one); another RPS's note, another
// issuer's and a note without the city's number are a failure that names them and keeps nothing.
// SigISS and e-Governe name no RPS: their one note answers the call's one RPS.
TEST_F(RetornoServicoNFSe, EveryLayoutsNoteGoesToTheRpsItNamesByTheOneRule) {
  const char* kSemNumero = "sem o número da NFS-e: a nota não foi emitida";
  const struct Leiaute {
    const char* nome;
    int municipio;
    const char* termo;  // what the layout's answer calls the RPS
    bool nomeia_rps;
    bool nomeia_emissor;  // by the issuer's municipal registration
    bool guarda_arquivo;  // São Paulo's key is no document to keep
    // What the answer says of a note without the city's number (the layout's reader may refuse it).
    const char* sem_numero;
    std::function<void(NotaFiscal&)> preparar;
    // The reply of the NFS-e `numero` (none when empty) for RPS `rps` of the issuer `inscricao`.
    std::function<std::string(const std::string& numero, const std::string& rps, const std::string& inscricao)> resposta;
  } leiautes[] = {
      {"SigIss", 3109006, "RPS", false, false, true, kSemNumero, [](NotaFiscal&) {},
       [](const std::string& numero, const std::string&, const std::string&) {
         return EnvelopeResposta("<ns1:GerarNotaResponse xmlns:ns1=\"urn:sigiss_ws\"><RetornoNota><Resultado>1</Resultado>"
                                 "<Nota>" + numero + "</Nota><autenticidade>BRU" + numero + "</autenticidade>"
                                 "<LinkImpressao>https://s.example/n</LinkImpressao></RetornoNota></ns1:GerarNotaResponse>");
       }},
      {"EgoverneISS", 3205002, "RPS", false, false, true, kSemNumero,
       [](NotaFiscal& n) {
         n.SetXMLOriginal("<rgm:NotaFiscal><rgm1:NumeroRecibo>41</rgm1:NumeroRecibo></rgm:NotaFiscal>");
       },
       [](const std::string& numero, const std::string&, const std::string&) {
         return EnvelopeResposta("<EmitirResponse xmlns=\"http://tempuri.org/\"><EmitirResult><a:Autenticador>A9"
                                 "</a:Autenticador><a:Erro>false</a:Erro><a:Link>https://e.example/n</a:Link><a:Numero>" +
                                 numero + "</a:Numero></EmitirResult></EmitirResponse>");
       }},
      {"IPM", 4202404, "RPS", true, false, true, kSemNumero, [](NotaFiscal&) {},
       [](const std::string& numero, const std::string& rps, const std::string&) {
         return EnvelopeResposta("<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>" + numero +
                                 "</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>17/12/2026</data_nfse><hora_nfse>"
                                 "09:00:00</hora_nfse><cod_verificador_autenticidade>CV" + numero +
                                 "</cod_verificador_autenticidade><rps><nro_recibo_provisorio>" + rps +
                                 "</nro_recibo_provisorio><serie_recibo_provisorio>A</serie_recibo_provisorio></rps>"
                                 "</retorno>");
       }},
      {"WEBFISCO", 3505302, "RPS", true, false, true, "A prefeitura respondeu sem a NFS-e do RPS 41: nenhuma nota foi emitida",
       [](NotaFiscal& n) { n.SetXMLOriginal("<EnvNfe><ctr>41</ctr><val>100.00</val></EnvNfe>"); },
       [](const std::string& numero, const std::string& rps, const std::string&) {
         return EnvelopeResposta("<ns1:EnvNfeResponse xmlns:ns1=\"urn:x\"><return><item><okk>OK</okk><nfenumero>" + numero +
                                 "</nfenumero><nfenumerorps>" + rps + "</nfenumerorps><nfedata>2026-12-14</nfedata>"
                                 "<nfehora>10:31:05</nfehora><nfeautenticacao>GU" + numero +
                                 "</nfeautenticacao></item></return></ns1:EnvNfeResponse>");
       }},
      {"Lencois", 3513900, "PAS", true, true, true, "o elemento <Numero> da NFS-e traz ''",
       [](NotaFiscal& n) {
         n.SetXMLOriginal("<Nota xmlns=\"NotaFiscal-Geracao.xsd\"><Versao>1.1</Versao><InscricaoMunicipal>4455"
                          "</InscricaoMunicipal><PASNF><Numero>41</Numero><Data>2026-12-14</Data></PASNF></Nota>");
       },
       [](const std::string& numero, const std::string& rps, const std::string& inscricao) {
         return EnvelopeResposta("<GerarNotaFiscalResponse xmlns=\"http://tempuri.org/\"><GerarNotaFiscalResult>" +
                                 EscaparRetornoWs("<Retorno><url>https://l.example/n</url><Nota><Situacao>1</Situacao>"
                                                  "<Numero>" + numero + "</Numero><EmissaoData>2026-12-14</EmissaoData>"
                                                  "<CodigoValidacao>LD" + numero + "</CodigoValidacao><Prestador>"
                                                  "<Inscricao>11222333000181</Inscricao><InscricaoMunicipal>" + inscricao +
                                                  "</InscricaoMunicipal></Prestador><PAS><Numero>" + rps +
                                                  "</Numero></PAS><ValorTotal>100.00</ValorTotal></Nota></Retorno>") +
                                 "</GerarNotaFiscalResult></GerarNotaFiscalResponse>");
       }},
      {"SP", 3550308, "RPS", true, true, false, kSemNumero, [](NotaFiscal&) {},
       [](const std::string& numero, const std::string& rps, const std::string& inscricao) {
         return EnvelopeResposta("<RetornoEnvioRPS><Cabecalho><Sucesso>true</Sucesso></Cabecalho><ChaveNFeRPS><ChaveNFe>"
                                 "<InscricaoPrestador>" + inscricao + "</InscricaoPrestador><NumeroNFe>" + numero +
                                 "</NumeroNFe><CodigoVerificacao>CV" + numero + "</CodigoVerificacao></ChaveNFe><ChaveRPS>"
                                 "<InscricaoPrestador>" + inscricao + "</InscricaoPrestador><SerieRPS>A</SerieRPS>"
                                 "<NumeroRPS>" + rps + "</NumeroRPS></ChaveRPS></ChaveNFeRPS></RetornoEnvioRPS>");
       }},
  };
  const struct {
    const char* caso;
    const char* numero;
    const char* rps;
    const char* inscricao;
    // Empty: the note of RPS 41 is kept as NFS-e 501; "%": the layout's word for the RPS; "$": the
    // layout's words for a note without a number.
    std::string falha;
    bool precisa_rps, precisa_emissor;
  } casos[] = {
      {"its note", "501", "41", "4455", "", false, false},
      {"another RPS's note", "777", "9999", "4455", "A prefeitura devolveu a NFS-e 777 do % '9999'", true, false},
      {"another issuer's note", "777", "41", "99999", "do prestador de inscrição municipal '99999'", false, true},
      {"no number", "", "41", "4455", "$", false, false},
  };
  nfse.Configuracoes().Arquivos().Salvar = true;
  for (const Leiaute& l : leiautes) {
    SCOPED_TRACE(l.nome);
    for (const auto& c : casos) {
      if ((c.precisa_rps && !l.nomeia_rps) || (c.precisa_emissor && !l.nomeia_emissor)) continue;
      SCOPED_TRACE(c.caso);
      fs::remove_all(nfse.Configuracoes().Arquivos().GetPathNFSe());
      nfse.NotasFiscais().Clear();
      Municipio(l.municipio, l.nome);
      NotaFiscal& enviada = NovaNota("41", "A");
      enviada.NFSe().Prestador.InscricaoMunicipal = "4455";
      l.preparar(enviada);
      ASSERT_EQ(Executar(l.resposta(c.numero, c.rps, c.inscricao)), "");
      const bool guardada = c.falha.empty();
      EXPECT_EQ(servico.Sucesso, guardada) << servico.Msg();
      EXPECT_EQ(enviada.Confirmada, guardada);
      EXPECT_EQ(enviada.NFSe().Numero, guardada ? "501" : "");
      EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
      EXPECT_EQ(ArquivosNFSe().size(), guardada && l.guarda_arquivo ? 1u : 0u);
      const std::string falha = c.falha == "$" ? std::string(l.sem_numero) : std::regex_replace(c.falha, std::regex("%"), l.termo);
      EXPECT_NE(servico.Msg().find(falha), std::string::npos) << servico.Msg();
    }
    if (l.nomeia_rps) continue;
    // A reply that names no RPS, with two RPS sent: it can be told to neither.
    SCOPED_TRACE("two RPS sent");
    fs::remove_all(nfse.Configuracoes().Arquivos().GetPathNFSe());
    nfse.NotasFiscais().Clear();
    Municipio(l.municipio, l.nome);
    l.preparar(NovaNota("41", "A"));
    l.preparar(NovaNota("42", "A"));
    ASSERT_EQ(Executar(l.resposta("501", "", "")), "");
    EXPECT_FALSE(servico.Sucesso);
    EXPECT_FALSE(nfse.NotasFiscais()[0].Confirmada);
    EXPECT_FALSE(nfse.NotasFiscais()[1].Confirmada);
    EXPECT_TRUE(ArquivosNFSe().empty());
    EXPECT_NE(servico.Msg().find("A prefeitura devolveu a NFS-e 501 sem o RPS a que se refere: essa nota não foi guardada"),
              std::string::npos)
        << servico.Msg();
  }
}

// A note saved beside a held note of its number says which file it went beside, and the next
// note saved under its own name says nothing of the last one.
TEST_F(RetornoServicoNFSe, ANoteSavedBesideAnotherNamesTheFileItWentBeside) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  Municipio(4106902, "ABRASFv2");
  NotaFiscal& primeira = NovaNota("41", "A");
  ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(NfseRetornoWs("501", "41")))), "");
  ASSERT_TRUE(primeira.Confirmada);
  EXPECT_EQ(primeira.NomeArqDeOutraNota, "");
  const std::string guardada = primeira.NomeArq;

  nfse.NotasFiscais().Clear();
  NotaFiscal& outra = NovaNota("42", "A");
  ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(NfseRetornoWs("501", "42")))), "");
  ASSERT_TRUE(outra.Confirmada);
  EXPECT_EQ(outra.NomeArqDeOutraNota, guardada);
  EXPECT_NE(outra.NomeArq, guardada);

  // The same note again replaces its own file, naming no other.
  ASSERT_EQ(Executar(EnvelopeResposta(ListaRetornoWs(NfseRetornoWs("502", "42")))), "");
  EXPECT_EQ(outra.NomeArqDeOutraNota, "");
}

// Governa's RPS query: its note is kept for the RPS it names; a refusal is a failure with the
// city's reason that keeps nothing (no note stands for it), and so is an "OK" without a note.
TEST_F(RetornoServicoNFSe, AGovernaRpsQueryKeepsItsNoteAndARefusalKeepsNothing) {
  const auto resposta = [](const std::string& conteudo) {
    return EnvelopeResposta("<RetornoConsultaRPS>" + conteudo + "</RetornoConsultaRPS>");
  };
  const struct {
    const char* caso;
    std::string resposta;
    const char* falha;  // empty: the note is kept
  } casos[] = {
      {"its note", resposta("<InfRetConsultaRPS><NumRps>41</NumRps><NumNot>501</NumNot><CodVer>CV501</CodVer><DesOco>OK!"
                            "</DesOco></InfRetConsultaRPS>"),
       ""},
      {"a refusal", resposta("<InfRetRps><DesOco>RPS nao encontrado</DesOco></InfRetRps>"), "RPS nao encontrado"},
      {"an OK without a note", resposta("<InfRetRps><DesOco>OK!</DesOco></InfRetRps>"),
       "A prefeitura respondeu sem a NFS-e do RPS enviado: nenhuma nota foi emitida"},
  };
  nfse.Configuracoes().Arquivos().Salvar = true;
  servico.LayoutTeste = LayNfseConsultaNfseRps;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    fs::remove_all(nfse.Configuracoes().Arquivos().GetPathNFSe());
    nfse.NotasFiscais().Clear();
    Municipio(4108304, "Governa");
    NotaFiscal& enviada = NovaNota("41", "");
    ASSERT_EQ(Executar(c.resposta), "");
    const bool guardada = std::string(c.falha).empty();
    EXPECT_EQ(servico.Sucesso, guardada) << servico.Msg();
    EXPECT_EQ(enviada.Confirmada, guardada);
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(ArquivosNFSe().size(), guardada ? 1u : 0u);
    EXPECT_NE(servico.Msg().find(c.falha), std::string::npos) << servico.Msg();
    EXPECT_EQ(servico.Msg().find("sem o RPS"), std::string::npos) << servico.Msg();
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
