// The NFS-e cancellation and substitution of the older NFS-e component against the loopback
// stand-in acting as the municipality: ABRASF 2.04 requests checked there by schema and xmlsec1,
// São Paulo's RSA signature checked with OpenSSL, DSF's note groups against its schema, the
// providers that need notes refusing an empty list before any request, and the success rule.
#include "nfse_legacy/servicos/pnfs_servico_cancelar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servico_substituir.h"
#include "nfse_legacy/servicos/pnfs_servicos_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using namespace teste_servicos;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;

const fs::path& EsquemasCanc() {
  static const fs::path pasta = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
  return pasta;
}

// The cancellation of the ABRASF 2.01 WSDL ("CancelarNfseRequest": header and data as strings).
constexpr const char* kCancEnvelopeCancelar =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"%NameSpace%\">"
    "<soapenv:Header/><soapenv:Body><ws:CancelarNfseRequest><nfseCabecMsg><![CDATA[%CabMsg%]]></nfseCabecMsg>"
    "<nfseDadosMsg><![CDATA[%DadosMsg%]]></nfseDadosMsg></ws:CancelarNfseRequest></soapenv:Body>"
    "</soapenv:Envelope>";
constexpr const char* kCancEnvelopeSubstituir =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"%NameSpace%\">"
    "<soapenv:Header/><soapenv:Body><ws:SubstituirNfseRequest><nfseCabecMsg><![CDATA[%CabMsg%]]></nfseCabecMsg>"
    "<nfseDadosMsg><![CDATA[%DadosMsg%]]></nfseDadosMsg></ws:SubstituirNfseRequest></soapenv:Body>"
    "</soapenv:Envelope>";

// The text escaped inside the WSDL's "outputXML" of the operation.
std::string RespostaCanc(const std::string& operacao, const std::string& xml) {
  std::string escapado;
  for (const char c : xml)
    escapado += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : c == '&' ? std::string("&amp;")
                                                                                            : std::string(1, c);
  return "<ws:" + operacao + "Response xmlns:ws=\"http://nfse.abrasf.org.br\"><outputXML>" + escapado +
         "</outputXML></ws:" + operacao + "Response>";
}

// xmlsec1's verdict on one signature of a document chosen by an XPath; the Id attributes of
// `elemento` are the reference targets.
std::string VerificarAssinaturaCanc(const fs::path& pasta, const std::string& xml, const std::string& xpath,
                                    const std::string& elemento) {
  static int n = 0;
  const fs::path arquivo = pasta / ("verificar-canc-" + std::to_string(++n) + ".xml");
  orvo::testing::WriteFileBytes(arquivo, xml);
  const auto r = orvo::testing::RunCommand(
      "xmlsec1 --verify --id-attr:Id 'http://www.abrasf.org.br/nfse.xsd:" + elemento + "' --node-xpath \"" + xpath +
          "\" --trusted-pem '" + (orvo::testing::TestPkiDir() / "ca.pem").string() + "' '" + arquivo.string() + "'",
      true);
  return r.status == 0 ? "" : r.output;
}

class CancelarNFSe : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    orvo::testing::WriteFileBytes(dir / "Cidades.ini",
                                  std::string(kCidadesServicos) +
                                      "[4305108]\nProvedor=Infisc\nNome=Caxias do Sul\nUF=RS\n"
                                      "[4314100]\nProvedor=Infisc-v11\nNome=Passo Fundo\nUF=RS\n"
                                      "[3543402]\nProvedor=SigIss\nNome=Ribeirao Preto\nUF=SP\n"
                                      "[3518800]\nProvedor=Fiorilli\nNome=Guarulhos\nUF=SP\n"
                                      "[4209102]\nProvedor=CONAM\nNome=Joinville\nUF=SC\n"
                                      "[4204608]\nProvedor=Betha\nNome=Criciuma\nUF=SC\n"
                                      "[3304904]\nProvedor=WebISSv2\nNome=Sao Goncalo\nUF=RJ\n"
                                      "[5002704]\nProvedor=DSFv2\nNome=Campo Grande\nUF=MS\n");
    nfse.Configuracoes().Arquivos().SetPathSchemas((EsquemasCanc() / "abrasf-2.04").string());
    provedor.AssinarLinhas = "Cancelar=1\n";
    provedor.SchemasLinhas = "ServicoCancelar=nfse_v2-04.xsd\nServicoSubstituir=nfse_v2-04.xsd\nValidar=0\n";
    provedor.SoapActionLinhas = "Cancelar=http://nfse.abrasf.org.br/CancelarNfse\n"
                                "Substituir=http://nfse.abrasf.org.br/SubstituirNfse\n";
    provedor.Secoes = std::string("[Cancelar]\nTexto1=") + kCancEnvelopeCancelar +
                      "\nInfElemento=InfPedidoCancelamento\n[Substituir]\nTexto1=" + kCancEnvelopeSubstituir + "\n";
    servico.SetNumeroNFSe("15");
    servico.SetCodigoCancelamento("2");
    servico.SetMotivoCancelamento("Erro na emissao");
  }
  // Writes the provider file, loads the municipality and points its cancellation and
  // substitution at the stand-in.
  void Cidade(int codigo, const std::string& nome_provedor) {
    Municipio(codigo, nome_provedor);
    TConfigURL& url = Geral().ConfigURL;
    url.HomCancelaNFSe = url.ProCancelaNFSe = provedor.Url;
    url.HomSubstituiNFSe = url.ProSubstituiNFSe = provedor.Url;
  }
  void Abrasf204() { Cidade(5103403, "Abacov2"); }
  // DSF's layout version 1, unsigned, the issuer registered as 123456.
  void DsfLayout() {
    provedor.NameSpaceXML = "http://localhost:8080/WsNFe2/lote";
    provedor.VersaoXML = provedor.VersaoDados = provedor.VersaoAtrib = "1";
    provedor.AssinarLinhas.clear();
    provedor.Secoes = std::string("[Cancelar]\nTexto1=") + kCancEnvelopeCancelar +
                      "\nTagGrupo=ReqCancelamentoNFSe\nDocElemento=ReqCancelamentoNFSe\n";
    Emitente().InscMun = "123456";
  }
  NotaFiscal& Nota(const std::string& numero) {
    NotaFiscal& n = nfse.NotasFiscais().Add();
    teste::PreencherNotaCompletaAbrasf2(n.NFSe());
    n.NFSe().Servico.Valores.DescontoCondicionado = 0;
    n.NFSe().IntermediarioServico = TIdentificacaoIntermediarioServico();
    n.NFSe().Numero = numero;
    return n;
  }
  std::string Executar() {
    return ExceptionMessage([&] { resultado = servico.Executar(); });
  }
  // The stand-in checks each request as the municipality does and answers with the reply.
  void Municipalidade(const std::string& resposta,
                      std::vector<orvo::testing::TaxServiceStandIn::RequestCheck> verificacoes) {
    sefaz.ReplyScripted("/nfse", {[resposta](const RecordedRequest&) {
                          return RespostaCanc("CancelarNfse", resposta);
                        }});
    sefaz.CheckRequests("/nfse", std::move(verificacoes));
  }
  // The data message of the one request the stand-in received.
  std::string Pedido(const std::string& raiz) {
    if (sefaz.Requests().size() != 1) return "";
    return orvo::testing::TaxServiceStandIn::Payload(sefaz.Requests()[0], raiz);
  }

  TNFSeCancelarNFSe servico{&nfse, nfse.NotasFiscais()};
  bool resultado = false;
};

TEST_F(CancelarNFSe, Abrasf2CancellationIsSignedValidatedAndConfirmed) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  nfse.Configuracoes().Geral().Salvar = true;
  Abrasf204();
  // Nota Carioca's example confirms the cancellation of NFS-e 21.
  servico.SetNumeroNFSe("21");
  const std::string resposta = orvo::testing::ReadFileBytes(EsquemasCanc() / "ISSRio" / "exemplos-nota-carioca" /
                                                            "CancelarNfseResposta.xml");
  sefaz.ReplyScripted("/nfse", {[&](const RecordedRequest&) {
                        return EnvelopeResposta(RespostaCanc("CancelarNfse", resposta));
                      }});
  sefaz.CheckRequests(
      "/nfse", {sefaz.SchemaCheck("CancelarNfseEnvio", EsquemasCanc() / "abrasf-2.04" / "nfse_v2-04.xsd"),
                [this](const RecordedRequest& r) {
                  return VerificarAssinaturaCanc(
                      dir.path(), orvo::testing::TaxServiceStandIn::Payload(r, "CancelarNfseEnvio"),
                      "//*[local-name()='Pedido']/*[local-name()='Signature']", "InfPedidoCancelamento");
                }});
  ASSERT_EQ(Executar(), "");
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  const std::string pedido = Pedido("CancelarNfseEnvio");
  EXPECT_NE(pedido.find("Id=\"Canc_1122233300018112345" "21\""), std::string::npos) << pedido;
  EXPECT_TRUE(resultado);
  const rtl::TDateTime quando = rtl::EncodeDateTime(2010, 7, 1, 14, 6, 14, 0);
  EXPECT_EQ(servico.DataHora(), quando);
  EXPECT_EQ(servico.aMsg(), "Método........ : Cancelar NFS-e\r\nNumero da NFSe : 21\r\nData Hora..... : " +
                                rtl::DateTimeToStr(quando, rtl::BrazilianFormatSettings()) + "\r\n");
  const fs::path salvos = nfse.Configuracoes().Arquivos().PathSalvar();
  EXPECT_TRUE(fs::exists(salvos / "21-ped-can.xml"));
  EXPECT_TRUE(fs::exists(salvos / "21-can.xml"));
  const fs::path copia = fs::path(nfse.Configuracoes().Arquivos().GetPathNFSe()) / "21-can.xml";
  ASSERT_TRUE(fs::exists(copia));
  EXPECT_NE(orvo::testing::ReadFileBytes(copia).find("DataHoraCancelamento"), std::string::npos);

  // A retry the city refuses leaves the confirmed cancellation's files as they were.
  sefaz.CheckRequests("/nfse", {});
  sefaz.ReplyScripted("/nfse", {[&](const RecordedRequest&) {
                        return EnvelopeResposta(RespostaCanc(
                            "CancelarNfse", "<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                                            "<ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>Nota "
                                            "ja cancelada</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                            "</CancelarNfseResposta>"));
                      }});
  ASSERT_EQ(Executar(), "");
  EXPECT_FALSE(resultado);
  EXPECT_EQ(servico.CodigoMsg(), "E79");
  for (const fs::path& arquivo : {salvos / "21-can.xml", copia})
    EXPECT_NE(orvo::testing::ReadFileBytes(arquivo).find("DataHoraCancelamento"), std::string::npos) << arquivo;
}


// The reply decides: a cancellation time or the success mark counts, a refusal does not; the
// municipality's messages reach Msg whatever the result.
TEST_F(CancelarNFSe, SuccessComesFromTheCancellationTimeOrTheSuccessMark) {
  const std::string ns = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";
  struct Caso {
    std::string nome, resposta;
    bool resultado;
    std::string msg;
  };
  const std::vector<Caso> casos = {
      {"time without mark",
       "<CancelarNfseResposta" + ns + "><RetCancelamento><NfseCancelamento><Confirmacao><DataHora>"
       "2026-12-17T09:00:00</DataHora></Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>",
       true, ""},
      {"mark TRUE without time", "<CancelarNfseResposta" + ns + "><Sucesso>TRUE</Sucesso></CancelarNfseResposta>",
       true, ""},
      {"mark S without time", "<CancelarNfseResposta" + ns + "><Sucesso>S</Sucesso></CancelarNfseResposta>", true,
       ""},
      {"mark N without time or messages",
       "<CancelarNfseResposta" + ns + "><Sucesso>N</Sucesso></CancelarNfseResposta>", false,
       "Nenhum retorno reconhecido na resposta do webservice (nenhum recibo, situação ou nota na resposta):\r\n"},
      {"refusal with messages",
       "<CancelarNfseResposta" + ns + "><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>"
       "Nota ja cancelada</Mensagem><Correcao>Nada</Correcao></MensagemRetorno></ListaMensagemRetorno>"
       "</CancelarNfseResposta>",
       false, "Nota ja cancelada\r\nNada\r\n"},
  };
  Abrasf204();
  for (const Caso& c : casos) {
    Responder(EnvelopeResposta(RespostaCanc("CancelarNfse", c.resposta)));
    resultado = !c.resultado;
    EXPECT_EQ(Executar(), "") << c.nome;
    EXPECT_EQ(resultado, c.resultado) << c.nome;
    if (c.msg.empty()) {
      EXPECT_EQ(servico.Msg(), "") << c.nome;
    } else {
      EXPECT_TRUE(servico.Msg().starts_with(c.msg)) << c.nome << servico.Msg();
    }
    if (c.resultado && servico.DataHora() == 0) {
      EXPECT_TRUE(servico.aMsg().ends_with("Data Hora..... : \r\n")) << c.nome << servico.aMsg();
    }
  }
}

// A confirmation is of the note asked for only where the reply names it: a reply confirming
// another note, or the request it confirms without the note's number, cancels nothing and says
// which note it named; the note written with leading zeros, or a reply without the request, is
// the note asked for (NFS-e 15).
TEST_F(CancelarNFSe, AConfirmationOfAnotherNoteCancelsNothing) {
  const std::string ns = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";
  const auto confirmacao = [&](const std::string& identificacao) {
    return "<CancelarNfseResposta" + ns + "><RetCancelamento><NfseCancelamento><Confirmacao><Pedido>"
           "<InfPedidoCancelamento Id=\"C1\">" + identificacao + "<CodigoCancelamento>2</CodigoCancelamento>"
           "</InfPedidoCancelamento></Pedido><DataHora>2026-12-17T09:00:00</DataHora></Confirmacao>"
           "</NfseCancelamento></RetCancelamento></CancelarNfseResposta>";
  };
  const auto nota = [](const std::string& numero) {
    return "<IdentificacaoNfse><Numero>" + numero + "</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
           "<InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>5103403</CodigoMunicipio>"
           "</IdentificacaoNfse>";
  };
  const struct {
    const char* nome;
    std::string resposta;
    std::string erro;  // empty: cancelled
  } casos[] = {
      {"the note asked for", confirmacao(nota("15")), ""},
      {"with leading zeros", confirmacao(nota("000015")), ""},
      {"another note",
       confirmacao(nota("16")),
       "Confirmação do Cancelamento não encontrada. A resposta é sobre a NFS-e 16, não a NFS-e 15 pedida."},
      {"the request without the note's number",
       confirmacao("<IdentificacaoNfse><Cnpj>11222333000181</Cnpj></IdentificacaoNfse>"),
       "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 15 com o seu pedido de "
       "cancelamento (InfPedidoCancelamento)."},
  };
  Abrasf204();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Responder(EnvelopeResposta(RespostaCanc("CancelarNfse", c.resposta)));
    EXPECT_EQ(Executar(), "");
    EXPECT_EQ(resultado, c.erro.empty());
    EXPECT_EQ(servico.Msg(), c.erro.empty() ? "" : c.erro + "\r\n\r\n");
    EXPECT_EQ(servico.DataHora() == 0, !c.erro.empty());
  }
}

// Infisc's request carries the key of every note of the list and its reply confirms one key: a
// confirmation of any note sent cancels that note (and names it); one of a key not sent, one
// naming no key, or one of a note without a number (which no file can be named after) cancels
// nothing.
TEST_F(CancelarNFSe, InfiscConfirmsAnyNoteOfItsRequestByItsKey) {
  const auto confirmacao = [](const std::string& chave) {
    return "<resCancelaNFSe versao=\"1.0\"><CNPJ>11222333000181</CNPJ>" +
           (chave.empty() ? std::string() : "<chvAcessoNFS-e>" + chave + "</chvAcessoNFS-e>") +
           "<dhRecbto>2026-12-17T09:00:00</dhRecbto><nProt>77</nProt><sit>100</sit></resCancelaNFSe>";
  };
  const std::string k1(39, '1'), k2(39, '2'), k3(39, '3'), k4(39, '4');
  const struct {
    const char* nome;
    std::string chave;
    std::string cancelada;  // the note confirmed; empty: none
    std::string erro;
  } casos[] = {
      {"the first note", k1, "501", ""},
      {"the second note", k2, "502", ""},
      {"a key not sent", k3, "",
       "Confirmação do Cancelamento não encontrada. A resposta é sobre a NFS-e de chave " + k3 +
           ", não as de chave " + k1 + ", " + k2 + ", " + k4 + " pedidas."},
      {"no key", "", "",
       "Confirmação do Cancelamento não encontrada. A resposta não traz a chave (chvAcessoNFS-e) da NFS-e "
       "cancelada."},
      {"the note without a number", k4, "",
       "Confirmação do Cancelamento não encontrada. A NFS-e de chave " + k4 + " pedida não tem número."},
  };
  provedor.AssinarLinhas.clear();
  Cidade(4305108, "Infisc");
  servico.SetNumeroNFSe("");
  Nota("501").NFSe().ChaveNFSe = k1;
  Nota("502").NFSe().ChaveNFSe = k2;
  Nota("").NFSe().ChaveNFSe = k4;
  nfse.Configuracoes().Arquivos().Salvar = true;
  nfse.Configuracoes().Geral().Salvar = true;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Responder(EnvelopeResposta(RespostaCanc("CancelarNfse", confirmacao(c.chave))));
    EXPECT_EQ(Executar(), "");
    const std::string pedido = sefaz.Requests().empty() ? "" : sefaz.Requests().back().body;
    EXPECT_NE(pedido.find(k1), std::string::npos);
    EXPECT_NE(pedido.find(k2), std::string::npos);
    EXPECT_EQ(resultado, c.erro.empty());
    EXPECT_EQ(servico.NumeroNFSeCancelada(), c.cancelada);
    EXPECT_EQ(servico.DataHora() == 0, c.cancelada.empty());
    EXPECT_EQ(servico.Msg(), c.erro.empty() ? "" : c.erro + "\r\n\r\n");
    if (!c.cancelada.empty()) {
      EXPECT_NE(servico.aMsg().find("Numero da NFSe : " + c.cancelada), std::string::npos);
    }
    // The NFS-e folder keeps the confirmation under the note it cancelled, and none of another key.
    const fs::path pasta = nfse.Configuracoes().Arquivos().GetPathNFSe(0, "");
    EXPECT_EQ(fs::exists(pasta / (c.cancelada + "-can.xml")), !c.cancelada.empty());
    if (c.cancelada.empty()) {
      EXPECT_FALSE(fs::exists(pasta / "501-can.xml"));
    }
    if (!c.cancelada.empty()) fs::remove(pasta / (c.cancelada + "-can.xml"));
    // So does the folder of the exchanges: a confirmation of the second note never lies under the
    // first note's name.
    if (!c.cancelada.empty()) {
      const fs::path salvar = nfse.Configuracoes().Arquivos().PathSalvar();
      EXPECT_TRUE(fs::exists(salvar / (c.cancelada + "-can.xml")));
      EXPECT_EQ(fs::exists(salvar / "501-can.xml"), c.cancelada == "501");
      fs::remove(salvar / (c.cancelada + "-can.xml"));
    }
  }
  // A request whose notes carry no key can be matched to no key a reply names.
  nfse.NotasFiscais().Clear();
  Nota("601");
  Responder(EnvelopeResposta(RespostaCanc("CancelarNfse", confirmacao(k1))));
  EXPECT_EQ(Executar(), "");
  EXPECT_FALSE(resultado);
  EXPECT_EQ(servico.NumeroNFSeCancelada(), "");
  EXPECT_EQ(servico.Msg(), "Confirmação do Cancelamento não encontrada. A resposta é sobre a NFS-e de chave " + k1 +
                               ", e o pedido não levou chave de NFS-e.\r\n\r\n");
  EXPECT_FALSE(fs::exists(fs::path(nfse.Configuracoes().Arquivos().GetPathNFSe(0, "")) / "601-can.xml"));
}

// DSF lists the notes it cancelled: the note asked for among them (by the digits its request
// wrote) is cancelled; a list of other notes is not.
TEST_F(CancelarNFSe, IssDsfConfirmsOnlyANoteItListsAsCancelled) {
  DsfLayout();
  Cidade(3509502, "IssDSF");
  Nota("2026/0001").NFSe().CodigoVerificacao = "ABCD1234";
  const auto retorno = [](const std::string& numero) {
    return "<RetornoCancelamentoNFSe><Cabecalho><Sucesso>true</Sucesso></Cabecalho><NotasCanceladas><Nota>"
           "<InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador><NumeroNota>" + numero +
           "</NumeroNota><CodigoVerificacao>ABCD1234</CodigoVerificacao></Nota></NotasCanceladas>"
           "</RetornoCancelamentoNFSe>";
  };
  const struct {
    const char* numero;
    std::string erro;
  } casos[] = {
      {"20260001", ""},
      {"20260002",
       "Confirmação do Cancelamento não encontrada. A resposta é sobre a NFS-e 20260002, não a NFS-e 2026/0001 "
       "pedida."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.numero);
    servico.SetNumeroNFSe("");
    Municipalidade(retorno(c.numero), {});
    EXPECT_EQ(Executar(), "");
    EXPECT_EQ(resultado, c.erro.empty());
    EXPECT_EQ(servico.Msg(), c.erro.empty() ? "" : c.erro + "\r\n\r\n");
  }
}

// São Paulo signs the registration (8 digits) and the number (12 digits), each zero-padded or
// cut, with the certificate's key: the request holds the Base64 RSA-SHA1 signature OpenSSL
// verifies with the certificate. The schema takes registrations of 8 digits only, so only the
// request of such a registration goes through the schema check.
TEST_F(CancelarNFSe, SaoPauloSignsRegistrationAndNumberWithTheCertificateKey) {
  const std::string ns_sp = "http://www.prefeitura.sp.gov.br/nfe";
  provedor.NameSpaceXML = ns_sp;
  provedor.VersaoDados = provedor.VersaoAtrib = "1";
  provedor.Secoes = std::string("[Cancelar]\nTexto1=") + kCancEnvelopeCancelar +
                    "\nTagGrupo=PedidoCancelamentoNFe\nDocElemento=PedidoCancelamentoNFe\n";
  struct Caso {
    std::string im, numero, assinado;
    bool esquema;
  };
  const std::vector<Caso> casos = {
      {"98765", "4321", "00098765000000004321", false},
      {"12345678", "4321", "12345678000000004321", true},
      {"123456789", "1234567890123", "12345678123456789012", false},
  };
  Cidade(3550308, "SP");
  const fs::path pki = orvo::testing::TestPkiDir();
  for (const Caso& c : casos) {
    Emitente().InscMun = c.im;
    servico.SetNumeroNFSe(c.numero);
    sefaz.ClearRequests();
    std::vector<orvo::testing::TaxServiceStandIn::RequestCheck> verificacoes;
    if (c.esquema)
      verificacoes.push_back(sefaz.SchemaCheck("PedidoCancelamentoNFe",
                                               EsquemasCanc() / "ISSSaoPaulo" / "PedidoCancelamentoNFe_v01.xsd"));
    Municipalidade("<RetornoCancelamentoNFe xmlns=\"" + ns_sp +
                       "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso></Cabecalho>"
                       "</RetornoCancelamentoNFe>",
                   verificacoes);
    EXPECT_EQ(Executar(), "") << c.im;
    EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
    EXPECT_TRUE(resultado) << c.im;
    const std::string pedido = Pedido("PedidoCancelamentoNFe");
    const std::string assinatura = foundation::ConteudoDaTagXml(pedido, "AssinaturaCancelamento");
    ASSERT_FALSE(assinatura.empty()) << pedido;
    orvo::testing::WriteFileBytes(dir / "texto.txt", c.assinado);
    orvo::testing::WriteFileBytes(dir / "assinatura.b64", assinatura + "\n");
    const auto r = orvo::testing::RunCommand(
        "cd '" + dir.path().string() + "' && openssl base64 -d -A -in assinatura.b64 -out assinatura.bin && " +
            "openssl x509 -in '" + (pki / "company.pem").string() + "' -pubkey -noout > chave.pem && " +
            "openssl dgst -sha1 -verify chave.pem -signature assinatura.bin texto.txt",
        true);
    EXPECT_EQ(r.status, 0) << c.im << ": " << r.output;
  }
}

// DSF lists the notes to cancel: one group per note with the number's digits, or, with an empty
// list, one group from the service's own number as the caller gave it.
TEST_F(CancelarNFSe, IssDsfWritesOneNoteGroupPerNoteOrOneFromItsOwnNumber) {
  DsfLayout();
  servico.SetMotivoCancelamento("a < b & c");
  provedor.Prefixo3 = "ns1:";
  Cidade(3509502, "IssDSF");
  const auto esquema = sefaz.SchemaCheck("ReqCancelamentoNFSe", EsquemasCanc() / "ISSDSF" / "ReqCancelamentoNFSe.xsd");

  // Two notes: digits only in NumeroNota, the number as stored in the Id.
  for (const char* numero : {"2026/0001", "2026/0002"}) {
    NotaFiscal& n = Nota(numero);
    n.NFSe().CodigoVerificacao = "ABCD1234";
  }
  Municipalidade("<RetornoCancelamentoNFSe/>", {esquema});
  Executar();
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  std::string pedido = Pedido("ReqCancelamentoNFSe");
  EXPECT_NE(pedido.find("<Nota Id=\"nota:2026/0001\"><InscricaoMunicipalPrestador>123456"
                        "</InscricaoMunicipalPrestador><NumeroNota>20260001</NumeroNota><CodigoVerificacao>ABCD1234"
                        "</CodigoVerificacao><MotivoCancelamento>a &lt; b &amp; c</MotivoCancelamento></Nota>"
                        "<Nota Id=\"nota:2026/0002\">"),
            std::string::npos)
      << pedido;

  // No note: one group from the service's own number, unchanged.
  nfse.NotasFiscais().Clear();
  servico.SetNumeroNFSe("15-A");
  servico.SetCodigoVerificacao("XYZ98765");
  sefaz.ClearRequests();
  Municipalidade("<RetornoCancelamentoNFSe/>", {});
  Executar();
  pedido = Pedido("ReqCancelamentoNFSe");
  EXPECT_NE(pedido.find("<Nota Id=\"nota:15-A\"><InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador>"
                        "<NumeroNota>15-A</NumeroNota><CodigoVerificacao>XYZ98765</CodigoVerificacao>"),
            std::string::npos)
      << pedido;
  EXPECT_EQ(pedido.find("<Nota Id", pedido.find("<Nota Id") + 1), std::string::npos) << pedido;
}

// The providers whose request is made from the loaded notes refuse an empty list before any
// request is built or sent.
TEST_F(CancelarNFSe, ProvidersThatNeedNotesRefuseAnEmptyList) {
  const std::vector<std::pair<int, std::string>> casos = {
      {4305108, "Infisc"}, {4314100, "Infisc-v11"}, {4108304, "Governa"},     {3543402, "SigIss"},
      {3170107, "Centi"},  {3518800, "Fiorilli"},   {3205002, "EgoverneISS"},
  };
  Responder(EnvelopeResposta(RespostaCanc("CancelarNfse", "<Sucesso>true</Sucesso>")));
  for (const auto& [codigo, nome] : casos) {
    Cidade(codigo, nome);
    EXPECT_EQ(Executar(), "ERRO: Nenhuma NFS-e carregada ao componente") << nome;
    EXPECT_FALSE(resultado) << nome;
    EXPECT_TRUE(sefaz.Requests().empty()) << nome;
    EXPECT_EQ(nfse.Status(), stNFSeIdle) << nome;
  }
}

// ISSNet's test service takes the municipality 999; production keeps the configured one.
TEST_F(CancelarNFSe, IssNetSendsMunicipality999OnlyInTheTestEnvironment) {
  provedor.VersaoXML = "1.00";
  provedor.Prefixo4 = "tc:";
  provedor.Secoes = std::string("[Cancelar]\nTexto1=") + kCancEnvelopeCancelar + "\n";
  provedor.AssinarLinhas.clear();
  Responder(EnvelopeResposta(RespostaCanc("CancelarNfse", "<CancelarNfseResposta/>")));
  for (const auto& [ambiente, municipio] :
       {std::pair{dfe::TOrvoTipoAmbiente::taProducao, "5208608"},
        std::pair{dfe::TOrvoTipoAmbiente::taHomologacao, "999"}}) {
    nfse.Configuracoes().WebServices().Ambiente = ambiente;
    Cidade(5208608, "ISSNet");
    sefaz.ClearRequests();
    Executar();
    const std::string pedido = Pedido("CancelarNfseEnvio");
    EXPECT_EQ(foundation::ConteudoDaTagXml(pedido, "tc:CodigoMunicipio"), municipio) << pedido;
    // The cancellation namespaces stay on the envelope element only.
    EXPECT_EQ(pedido.find("xmlns:tc=", pedido.find("xmlns:tc=") + 1), std::string::npos) << pedido;
  }
}

// The first note, when there is one, gives the NFS-e number when the caller gave none and
// replaces the caller's series, RPS and value; without notes the caller's stand. The free-text
// reason reaches the body escaped.
TEST_F(CancelarNFSe, FirstNoteReplacesTheCallersSeriesRpsAndValue) {
  provedor.AssinarLinhas.clear();
  provedor.Secoes = std::string("[Cancelar]\nTexto1=") + kCancEnvelopeCancelar + "\n";
  Cidade(4209102, "CONAM");
  servico.SetMotivoCancelamento("a < b & c");
  servico.SetSerieNFSe("CS");
  servico.SetNumeroRps("900");
  servico.SetSerieRps("CR");
  servico.SetValorNFSe(12.5);
  Responder(EnvelopeResposta(RespostaCanc("CancelarNfse", "<Sdt_retornocancelanfe/>")));
  struct Caso {
    bool nota;
    std::string numero, esperado;
  };
  const std::vector<Caso> casos = {
      {false, "15",
       "<SerieNota>CS</SerieNota><NumeroNota>15</NumeroNota><SerieRPS>CR</SerieRPS><NumeroRps>900</NumeroRps>"
       "<ValorNota>12.5</ValorNota><MotivoCancelamento>a &lt; b &amp; c</MotivoCancelamento>"},
      {true, "",
       "<SerieNota>NS</SerieNota><NumeroNota>321</NumeroNota><SerieRPS>NR</SerieRPS><NumeroRps>77</NumeroRps>"
       "<ValorNota>150.5</ValorNota>"},
      {true, "15", "<SerieNota>NS</SerieNota><NumeroNota>15</NumeroNota><SerieRPS>NR</SerieRPS>"},
  };
  for (const Caso& c : casos) {
    nfse.NotasFiscais().Clear();
    if (c.nota) {
      TNFSe& n = Nota("321").NFSe();
      n.SeriePrestacao = "NS";
      n.IdentificacaoRps.Numero = "77";
      n.IdentificacaoRps.Serie = "NR";
      n.ValoresNfse.ValorLiquidoNfse = 150.5;
    }
    servico.SetNumeroNFSe(c.numero);
    sefaz.ClearRequests();
    Executar();
    const std::string pedido = Pedido("Sdt_cancelanfe");
    EXPECT_NE(pedido.find(c.esperado), std::string::npos) << c.numero << ": " << pedido;
  }
}

// Without an envelope template the provider offers no cancellation, and nothing is sent; IPM
// posts its own form and goes on.
TEST_F(CancelarNFSe, ProviderWithoutTemplateOffersNoCancellation) {
  provedor.Secoes.clear();
  Responder(EnvelopeResposta(RespostaCanc("CancelarNfse", "<retorno/>")));
  Abrasf204();
  EXPECT_EQ(Executar(), "A funcionalidade [Cancelar NFSe] não foi disponibilizada pelo provedor: Abacov2");
  EXPECT_TRUE(sefaz.Requests().empty());

  provedor.AssinarLinhas.clear();
  Cidade(4202404, "IPM");
  const std::string erro = Executar();
  EXPECT_EQ(erro.find("A funcionalidade"), std::string::npos) << erro;
  EXPECT_EQ(sefaz.Requests().size(), 1u) << erro;
}

// The municipality code by provider: Betha's from the first note's provider address (0 when it
// is no number) or the configured one without notes, Fiorilli's from the note's incidence.
TEST_F(CancelarNFSe, MunicipalityCodeFollowsTheProvider) {
  provedor.AssinarLinhas.clear();
  provedor.Secoes = std::string("[Cancelar]\nTexto1=") + kCancEnvelopeCancelar + "\n";
  Responder(EnvelopeResposta(RespostaCanc("CancelarNfse", "<CancelarNfseResposta/>")));
  struct Caso {
    int cidade;
    std::string provedor, endereco;
    bool nota;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {4204608, "Betha", "4205407", true, "4205407"},
      {4204608, "Betha", "abc", true, "0"},
      {4204608, "Betha", "", false, "4204608"},
      {3518800, "Fiorilli", "", true, "3550308"},
  };
  for (const Caso& c : casos) {
    nfse.NotasFiscais().Clear();
    if (c.nota) {
      TNFSe& n = Nota("15").NFSe();
      n.PrestadorServico.Endereco.CodigoMunicipio = c.endereco;
      n.Servico.MunicipioIncidencia = 3550308;
    }
    Cidade(c.cidade, c.provedor);
    sefaz.ClearRequests();
    const std::string erro = Executar();
    const std::string pedido = Pedido("CancelarNfseEnvio");
    EXPECT_EQ(foundation::ConteudoDaTagXml(pedido, "CodigoMunicipio", false, true, true), c.esperado)
        << c.provedor << " " << c.endereco << ": " << erro << pedido;
  }
}

// The NFS-e number names the saved files: one carrying a path stays a plain name in the folders
// configured, for the request, the reply and the reply's copy.
TEST_F(CancelarNFSe, SavedFilesStayInTheirFoldersWhateverTheNumber) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  nfse.Configuracoes().Geral().Salvar = true;
  provedor.AssinarLinhas.clear();
  Abrasf204();
  Responder(EnvelopeResposta(RespostaCanc(
      "CancelarNfse", "<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Sucesso>TRUE</Sucesso>"
                      "</CancelarNfseResposta>")));
  for (const char* numero : {"../fora", "2026/7"}) {
    servico.SetNumeroNFSe(numero);
    Executar();
  }
  const fs::path salvos = nfse.Configuracoes().Arquivos().PathSalvar();
  const fs::path notas = nfse.Configuracoes().Arquivos().GetPathNFSe();
  for (const char* nome : {"fora-ped-can.xml", "fora-can.xml", "20267-ped-can.xml", "20267-can.xml"})
    EXPECT_TRUE(fs::exists(salvos / nome)) << nome;
  EXPECT_TRUE(fs::exists(notas / "fora-can.xml"));
  EXPECT_TRUE(fs::exists(notas / "20267-can.xml"));
  // "../" from either folder would land in the test folder.
  EXPECT_FALSE(fs::exists(dir / "fora-ped-can.xml"));
  EXPECT_FALSE(fs::exists(dir / "fora-can.xml"));
}

class SubstituirNFSe : public CancelarNFSe {
 protected:
  void SetUp() override {
    CancelarNFSe::SetUp();
    provedor.AssinarLinhas = "RPS=1\nCancelar=1\nURI=1\n";
    provedor.Secoes = std::string("[Cancelar]\nTexto1=") + kCancEnvelopeCancelar +
                      "\nInfElemento=InfPedidoCancelamento\n[Substituir]\nTexto1=" + kCancEnvelopeSubstituir + "\n";
    substituicao.SetNumeroNFSe("15");
    substituicao.SetCodigoCancelamento("2");
    substituicao.SetMotivoCancelamento("Valor errado");
    substituicao.SetNumeroRps("101");
  }
  NotaFiscal& Rps() {
    NotaFiscal& n = Nota("");
    n.NFSe().IdentificacaoRps.Numero = "101";
    n.Assinar(true);
    return n;
  }
  std::string Substituir() {
    return ExceptionMessage([&] { resultado = substituicao.Executar(); });
  }

  TNFSeSubstituirNFSe substituicao{&nfse, nfse.NotasFiscais()};
};

// The substitution carries the signed cancellation and the signed new RPS inside the group named
// after the replaced NFS-e; the municipality's schema and both signatures (the cancellation's made
// in the elements it travels in) hold.
TEST_F(SubstituirNFSe, CancellationAndNewRpsGoSignedInOneRequest) {
  provedor.SchemasLinhas = "ServicoCancelar=nfse_v2-04.xsd\nServicoSubstituir=nfse_v2-04.xsd\nValidar=1\n";
  Abrasf204();
  Rps();
  const fs::path xsd = EsquemasCanc() / "abrasf-2.04" / "nfse_v2-04.xsd";
  sefaz.ReplyScripted("/nfse", {[](const RecordedRequest&) {
                        return RespostaCanc(
                            "SubstituirNfse",
                            "<SubstituirNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno>"
                            "<MensagemRetorno><Codigo>E12</Codigo><Mensagem>NFS-e ja substituida</Mensagem>"
                            "<Correcao>Nada</Correcao></MensagemRetorno></ListaMensagemRetorno>"
                            "</SubstituirNfseResposta>");
                      }});
  auto assinatura = [this](const std::string& xpath, const std::string& elemento) {
    return [this, xpath, elemento](const RecordedRequest& r) {
      return VerificarAssinaturaCanc(dir.path(), orvo::testing::TaxServiceStandIn::Payload(r, "SubstituirNfseEnvio"),
                                     xpath, elemento);
    };
  };
  sefaz.CheckRequests(
      "/nfse", {sefaz.SchemaCheck("SubstituirNfseEnvio", xsd),
                assinatura("//*[local-name()='Pedido']/*[local-name()='Signature']", "InfPedidoCancelamento"),
                assinatura("//*[local-name()='Rps']/*[local-name()='Signature']", "InfDeclaracaoPrestacaoServico")});
  EXPECT_EQ(Substituir(), "");
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  const std::string pedido = Pedido("SubstituirNfseEnvio");
  EXPECT_NE(pedido.find("<SubstituicaoNfse Id=\"sub15\"><Pedido>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<Numero>101</Numero>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("</Pedido><Rps><InfDeclaracaoPrestacaoServico"), std::string::npos) << pedido;
  EXPECT_FALSE(resultado);
  EXPECT_NE(substituicao.Msg().find("NFS-e ja substituida"), std::string::npos) << substituicao.Msg();
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

// The substitution's new note names the note it replaced: the note asked for (15) is a
// substitution; another one is none, whatever the new note (the RPS sent's, as the city issued it).
TEST_F(SubstituirNFSe, ANewNoteReplacingAnotherNoteIsNoSubstitutionOfIt) {
  provedor.AssinarLinhas.clear();
  Abrasf204();
  const TIdentificacaoRps rps = Rps().NFSe().IdentificacaoRps;
  const auto resposta = [&](const std::string& substituida) {
    return "<SubstituirNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><RetSubstituicao><NfseSubstituidora>"
           "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"N30\"><Numero>30</Numero><CodigoVerificacao>CV30"
           "</CodigoVerificacao><DataEmissao>2026-12-17T09:00:00</DataEmissao><NfseSubstituida>" +
           substituida +
           "</NfseSubstituida><ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.00"
           "</ValorIss><ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico>"
           "<InfDeclaracaoPrestacaoServico Id=\"D30\"><Rps><IdentificacaoRps><Numero>" + rps.Numero +
           "</Numero><Serie>" + rps.Serie + "</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-17"
           "</DataEmissao><Status>1</Status></Rps><Competencia>2026-12-17</Competencia>"
           "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>"
           "</NfseSubstituidora></RetSubstituicao></SubstituirNfseResposta>";
  };
  for (const auto& [substituida, erro] : std::vector<std::pair<std::string, std::string>>{
           {"15", ""},
           {"16", "A resposta é sobre a substituição da NFS-e 16, não a NFS-e 15 pedida: a substituição não foi "
                  "confirmada"}}) {
    SCOPED_TRACE(substituida);
    nfse.NotasFiscais()[0].NFSe().Numero.clear();
    nfse.NotasFiscais()[0].Confirmada = false;
    Responder(EnvelopeResposta(RespostaCanc("SubstituirNfse", resposta(substituida))));
    EXPECT_EQ(Substituir(), "");
    EXPECT_EQ(resultado, erro.empty()) << substituicao.Msg();
    EXPECT_EQ(substituicao.Msg(), erro.empty() ? "" : erro + "\r\n\r\n");
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "30");
  }
}

// The identifier attribute of the group: "sub" + number, the bare number for Tecnos, none
// without an identifier name.
TEST_F(SubstituirNFSe, GroupIdentifierFollowsTheProvider) {
  Abrasf204();
  Rps();
  Responder(EnvelopeResposta(RespostaCanc("SubstituirNfse", "<SubstituirNfseResposta/>")));
  provedor.AssinarLinhas.clear();
  for (const auto& [identificador, esperado] : {std::pair{"Id", "<SubstituicaoNfse Id=\"sub15\">"},
                                                 std::pair{"", "<SubstituicaoNfse><Pedido>"}}) {
    provedor.Identificador = identificador;
    Abrasf204();
    sefaz.ClearRequests();
    Substituir();
    const std::string pedido = Pedido("SubstituirNfseEnvio");
    EXPECT_NE(pedido.find(esperado), std::string::npos) << identificador << ": " << pedido;
  }
}

// A cancellation body without a "Pedido" element leaves only the RPS in the group.
TEST_F(SubstituirNFSe, BodyWithoutCancellationRequestLeavesOnlyTheRps) {
  provedor.AssinarLinhas.clear();
  provedor.Identificador.clear();
  Abrasf204();
  Rps();
  Cidade(3550308, "SP");
  Responder(EnvelopeResposta(RespostaCanc("SubstituirNfse", "<SubstituirNfseResposta/>")));
  Substituir();
  const std::string pedido = Pedido("SubstituirNfseEnvio");
  const std::string abertura = "<SubstituicaoNfse>";
  const size_t inicio = pedido.find(abertura);
  ASSERT_NE(inicio, std::string::npos) << pedido;
  EXPECT_EQ(pedido.find("Detalhe"), std::string::npos) << pedido;
  EXPECT_EQ(pedido.find("Cabecalho"), std::string::npos) << pedido;
  ASSERT_FALSE(substituicao.vNotas().empty());
  EXPECT_TRUE(pedido.substr(inicio + abertura.size()).starts_with(substituicao.vNotas())) << pedido;
}

TEST_F(SubstituirNFSe, ProviderWithoutTemplateOffersNoSubstitution) {
  provedor.Secoes = std::string("[Cancelar]\nTexto1=") + kCancEnvelopeCancelar + "\n";
  Abrasf204();
  Rps();
  EXPECT_EQ(Substituir(), "A funcionalidade [Substituir NFSe] não foi disponibilizada pelo provedor: Abacov2");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// Provider forms of the request: DSF sends the cancellation note groups in place of the RPS,
// DSFv2 writes the envelope element without the data namespace, WebISSv2 signs the whole
// request though its file does not ask for it.
TEST_F(SubstituirNFSe, ProviderFormsOfTheRequest) {
  provedor.AssinarLinhas = "RPS=1\n";
  Abrasf204();
  NotaFiscal& n = Rps();
  n.NFSe().Numero = "2026/7";
  n.NFSe().CodigoVerificacao = "ABCD1234";
  Responder(EnvelopeResposta(RespostaCanc("SubstituirNfse", "<SubstituirNfseResposta/>")));

  Cidade(3509502, "IssDSF");
  Substituir();
  std::string pedido = Pedido("SubstituirNfseEnvio");
  EXPECT_NE(pedido.find("<Nota Id=\"nota:2026/7\"><InscricaoMunicipalPrestador>12345</InscricaoMunicipalPrestador>"
                        "<NumeroNota>20267</NumeroNota>"),
            std::string::npos)
      << pedido;
  EXPECT_EQ(pedido.find("InfDeclaracaoPrestacaoServico"), std::string::npos) << pedido;

  Cidade(5002704, "DSFv2");
  sefaz.ClearRequests();
  Substituir();
  pedido = Pedido("SubstituirNfseEnvio");
  EXPECT_TRUE(pedido.starts_with("<SubstituirNfseEnvio><SubstituicaoNfse")) << pedido;

  Cidade(3304904, "WebISSv2");
  sefaz.ClearRequests();
  Substituir();
  pedido = Pedido("SubstituirNfseEnvio");
  EXPECT_EQ(VerificarAssinaturaCanc(dir.path(), pedido, "/*/*[local-name()='Signature']", "SubstituicaoNfse"), "")
      << pedido;
}

// With validation on, a request the schema refuses stops before it is sent.
TEST_F(SubstituirNFSe, RequestTheSchemaRefusesIsNotSent) {
  provedor.SchemasLinhas = "ServicoCancelar=nfse_v2-04.xsd\nServicoSubstituir=nfse_v2-04.xsd\nValidar=1\n";
  Abrasf204();
  Rps();
  substituicao.SetNumeroNFSe("quinze");
  Responder(EnvelopeResposta(RespostaCanc("SubstituirNfse", "<SubstituirNfseResposta/>")));
  const std::string erro = Substituir();
  EXPECT_TRUE(erro.starts_with("Falha na validação dos dados do lote")) << erro;
  EXPECT_TRUE(sefaz.Requests().empty());
}

// A cancellation that cannot be signed stops the substitution with the signing failure.
TEST_F(SubstituirNFSe, CancellationThatCannotBeSignedStopsTheRequest) {
  provedor.Secoes = std::string("[Cancelar]\nTexto1=") + kCancEnvelopeCancelar +
                    "\nDocElemento=Inexistente\n[Substituir]\nTexto1=" + kCancEnvelopeSubstituir + "\n";
  Abrasf204();
  Rps();
  Responder(EnvelopeResposta(RespostaCanc("SubstituirNfse", "<SubstituirNfseResposta/>")));
  const std::string erro = Substituir();
  EXPECT_TRUE(erro.starts_with("Falha ao Assinar - Cancelar: ")) << erro;
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

}  // namespace
}  // namespace orvo::nfse_legacy
