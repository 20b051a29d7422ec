// The ISSGoiania provider against a Goiânia city on the loopback service: the unit emission whose
// signature the city finds as the last child of "Rps" (its schema checked, the signature verified
// on the bytes received), the query by RPS of a cancelled note, "L000" as an alert, a batch reply
// read without notes, the city names of the returned addresses from the city file.
#include "nfse/providers/issgoiania/nfse_provider_issgoiania.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace issgoiania {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquema =
    orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSGoiania" / "nfse_gyn_v02.xsd";

std::string Caminho(const std::string& chave) { return "/goiania/" + chave; }

// The city's answer element in the messages' namespace.
std::string Resposta(const std::string& elemento, const std::string& corpo) {
  return "<" + elemento + " xmlns=\"" + kNameSpaceISSGoiania + "\">" + corpo + "</" + elemento + ">";
}

std::string MensagemRetorno(const std::string& codigo, const std::string& texto) {
  return "<ListaMensagemRetorno><MensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>" + texto +
         "</Mensagem></MensagemRetorno></ListaMensagemRetorno>";
}

// A returned NFS-e as the city gives it: no declaration, the provider's address with `endereco`.
std::string CompNfse(const std::string& numero, const std::string& endereco = "",
                     const std::string& depois = "") {
  return "<CompNfse><Nfse versao=\"2.00\"><InfNfse><Numero>" + numero +
         "</Numero><CodigoVerificacao>GYN-" + numero +
         "</CodigoVerificacao><DataEmissao>2026-12-14T10:31:00</DataEmissao>"
         "<ValoresNfse><BaseCalculo>1000.00</BaseCalculo><Aliquota>2.0000</Aliquota><ValorIss>20.00</ValorIss>"
         "</ValoresNfse>" +
         endereco + "</InfNfse></Nfse>" + depois + "</CompNfse>";
}

class ISSGoianiaNaPrefeitura : public ::testing::Test {
 protected:
  // A shop of Goiânia in homologation; both operations on the city's plain port.
  void SetUp() override {
    TabelaMunicipal t;
    t.provedor = "ISSGoiania";
    t.versao = "2.00";
    t.codigoIBGE = "5208707";
    t.nome = "Goiania";
    t.uf = "GO";
    for (const char* chave : {"GerarNFSe", "ConsultarNFSeRps"}) {
      t.homologacao[chave] = cidade.UrlSemCertificado(Caminho(chave));
      t.producao[chave] = cidade.UrlSemCertificado(Caminho(chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    Provedor().ArquivoCidades = (pasta.path() / "CidadesISSGoiania.txt").string();
  }
  TOrvoNFSeProviderISSGoiania200& Provedor() {
    return dynamic_cast<TOrvoNFSeProviderISSGoiania200&>(*nfse.Provider());
  }
  // The operation as the city reads it: "ws:<elemento>" declaring the service namespace, the
  // message escaped in "ws:ArquivoXML", the answer escaped in "<elemento>Result".
  void Oferecer(const std::string& chave, const std::string& elemento, bool assinada,
                std::vector<PrefeituraDeTeste::Resposta> respostas) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "ws:" + elemento;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
    op.nameSpace = kServicoISSGoiania;
    op.carregador = {"ArquivoXML", Embalagem::Escapado, ""};
    op.esquema = kEsquema;
    op.assinada = assinada;
    op.elementoResposta = elemento + "Response";
    op.declaracaoResposta = std::string("xmlns=\"") + kServicoISSGoiania + "\"";
    op.elementoResultado = elemento + "Result";
    cidade.Oferecer(op, std::move(respostas));
  }
  // The note the city accepts: a Goiânia shop, its taker in São Paulo.
  static void PreencherNota(TNFSe& n) {
    PreencherNotaAbrasf2(n);
    n.Servico.CodigoNBS.clear();
    n.Servico.CodigoMunicipio = "5208707";
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// The unit emission: the city validates the request against its schema (which wants the signature
// as the last child of "Rps") and verifies the signature on the bytes it received; the SOAP action
// is the service namespace + "GerarNfse"; the returned NFS-e is kept in the note sent, and "L000"
// without a text is an alert.
TEST_F(ISSGoianiaNaPrefeitura, TheUnitEmissionCarriesTheSignatureInsideRps) {
  Oferecer("GerarNFSe", "GerarNfse", true, {[](const std::string&) {
             return Resposta("GerarNfseResposta",
                             "<ListaNfse>" + CompNfse("3301") + "</ListaNfse>" + MensagemRetorno("L000", ""));
           }});
  PreencherNota(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0)->Codigo, "L000");
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "3301");
  EXPECT_EQ(r.CodigoVerificacao, "GYN-3301");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "3301");

  const auto mensagens = cidade.Mensagens(Caminho("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_NE(m.find("</InfDeclaracaoPrestacaoServico><Signature"), std::string::npos) << m;
  EXPECT_TRUE(m.ends_with("</Signature></Rps></GerarNfseEnvio>")) << m;
  EXPECT_EQ(m.find("<Signature "), m.rfind("<Signature ")) << "one signature only";
  // The RPS identifier; dates as date-time; none of the values the city refuses.
  EXPECT_NE(m.find("<Rps Id=\"rps42B\">"), std::string::npos) << m;
  EXPECT_NE(m.find("<DataEmissao>2026-12-14T10:30:00</DataEmissao>"), std::string::npos) << m;
  for (const char* recusado : {"<ValorIss>", "<DescontoCondicionado>", "<IssRetido>", "<ResponsavelRetencao>",
                               "<ItemListaServico>", "<CodigoCnae>", "<ExigibilidadeISS>", "<MunicipioIncidencia>",
                               "<Competencia>", "<OptanteSimplesNacional>", "<IncentivoFiscal>"})
    EXPECT_EQ(m.find(recusado), std::string::npos) << recusado;
  EXPECT_NE(m.find("<CodigoTributacaoMunicipio>010700</CodigoTributacaoMunicipio>"), std::string::npos) << m;

  const auto pedidos = cidade.Pedidos(Caminho("GerarNFSe"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(std::string(kServicoISSGoiania) + "GerarNfse"));
}

// The signature moved on the text: every copy of the first signature out, the rest after the
// declaration dropped; a request without signature or declaration unchanged.
TEST(ISSGoianiaAssinatura, TheSignatureBecomesTheLastChildOfRps) {
  const std::string sig = "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/></Signature>";
  const struct {
    const char* caso;
    std::string envio;
    std::string esperado;
  } casos[] = {
      // A self-closed declaration has no closing tag to cut after: the request stays as it was.
      {"self-closed declaration", "<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico/></Rps>" + sig +
                                      "</GerarNfseEnvio>",
       "<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico/></Rps>" + sig + "</GerarNfseEnvio>"},
      {"closed declaration", "<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico><A/></InfDeclaracaoPrestacaoServico>"
                             "</Rps>" + sig + "</GerarNfseEnvio>",
       "<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico><A/></InfDeclaracaoPrestacaoServico>" + sig +
           "</Rps></GerarNfseEnvio>"},
      {"two copies", "<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico></InfDeclaracaoPrestacaoServico>" + sig +
                         "</Rps>" + sig + "</GerarNfseEnvio>",
       "<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico></InfDeclaracaoPrestacaoServico>" + sig +
           "</Rps></GerarNfseEnvio>"},
      {"no signature", "<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico></InfDeclaracaoPrestacaoServico></Rps>"
                       "</GerarNfseEnvio>",
       "<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico></InfDeclaracaoPrestacaoServico></Rps>"
       "</GerarNfseEnvio>"},
  };
  for (const auto& c : casos) EXPECT_EQ(MoverAssinaturaParaRpsISSGoiania(c.envio), c.esperado) << c.caso;
}

// Only "L000" is always an alert, whatever its text; other codes as the layout says.
TEST_F(ISSGoianiaNaPrefeitura, L000IsAlwaysAnAlert) {
  const struct {
    const char* codigo;
    const char* texto;
    bool alerta, erro;
  } casos[] = {
      {"L000", "", true, false},        {"L000", "Aviso", true, false}, {"E160", "Recusado", false, true},
      {"XL000", "Aviso", true, false},  {"E160", "", false, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Provedor().CodigoIndicaAlerta(c.codigo, c.texto, ""), c.alerta) << c.codigo << c.texto;
    EXPECT_EQ(Provedor().CodigoIndicaErro(c.codigo, c.texto, ""), c.erro) << c.codigo << c.texto;
  }
}

// The query by RPS: the signed-less request valid at the city; a cancelled note fills both dates;
// no CompNfse or no Nfse: "X203"; an error message.
TEST_F(ISSGoianiaNaPrefeitura, QueryByRpsReadsTheCancelledNote) {
  const std::string cancelamento =
      "<NfseCancelamento versao=\"2.00\"><Confirmacao><Pedido><InfPedidoCancelamento/></Pedido>"
      "<DataHora>2026-12-15T08:00:00</DataHora></Confirmacao></NfseCancelamento>";
  const struct {
    const char* caso;
    std::string resposta;
    Mensagens erros;
    bool cancelada;
    std::string numero;
  } casos[] = {
      {"cancelled", Resposta("ConsultarNfseRpsResposta", CompNfse("3302", "", cancelamento)), {}, true, "3302"},
      {"normal", Resposta("ConsultarNfseRpsResposta", CompNfse("3303")), {}, false, "3303"},
      {"no CompNfse", Resposta("ConsultarNfseRpsResposta", MensagemRetorno("E92", "RPS nao encontrado")),
       {{"E92", "RPS nao encontrado"}, {"X203", "Não foi retornado nenhuma NFSe."}}, false, ""},
      {"no Nfse", Resposta("ConsultarNfseRpsResposta", "<CompNfse>" + cancelamento + "</CompNfse>"),
       {{"X203", "Não foi retornado nenhuma NFSe."}}, true, ""},
  };
  for (const auto& c : casos) {
    PrefeituraDeTeste cid;
    OperacaoDaCidade op;
    TabelaMunicipal t;
    t.provedor = "ISSGoiania";
    t.versao = "2.00";
    t.codigoIBGE = "5208707";
    t.homologacao["ConsultarNFSeRps"] = cid.UrlSemCertificado(Caminho("ConsultarNFSeRps"));
    TOrvoNFSeX componente;
    orvo::testing::TempDir p;
    PrepararComponenteDaCidade(componente, p.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    op.caminho = Caminho("ConsultarNFSeRps");
    op.elemento = "ws:ConsultarNfseRps";
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
    op.nameSpace = kServicoISSGoiania;
    op.carregador = {"ArquivoXML", Embalagem::Escapado, ""};
    op.esquema = kEsquema;
    op.elementoResposta = "ConsultarNfseRpsResponse";
    op.declaracaoResposta = std::string("xmlns=\"") + kServicoISSGoiania + "\"";
    op.elementoResultado = "ConsultarNfseRpsResult";
    const std::string resposta = c.resposta;
    cid.Oferecer(op, {[resposta](const std::string&) { return resposta; }});
    componente.ConsultarNFSePorRps("42", "B", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = componente.WebService().ConsultaNFSeporRps();
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{}) << c.caso;
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.caso;
    EXPECT_EQ(r.NumeroNota, c.numero) << c.caso;
    EXPECT_EQ(r.DescSituacao, c.cancelada ? "Nota Cancelada" : "") << c.caso;
    EXPECT_EQ(r.DataCanc, c.cancelada ? rtl::EncodeDateTime(2026, 12, 15, 8, 0, 0, 0) : 0.0) << c.caso;
    EXPECT_EQ(r.Data, c.numero.empty() ? 0.0 : rtl::EncodeDateTime(2026, 12, 14, 10, 31, 0, 0)) << c.caso;
    if (!c.numero.empty()) {
      EXPECT_EQ(ArquivosSalvos(p.path() / "notas", c.numero).size(), 1u) << c.caso;
    }
  }
}

// A batch reply (asynchronous mode) gives its messages, date and protocol, and no NFS-e.
TEST_F(ISSGoianiaNaPrefeitura, ABatchReplyReadsNoNfse) {
  TNFSeEmiteResponse r;
  r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  r.ArquivoRetorno = Resposta("GerarNfseResposta", "<DataRecebimento>2026-12-14T10:31:00</DataRecebimento>"
                                                   "<Protocolo>P-9</Protocolo><ListaNfse>" +
                                                       CompNfse("3304") + "</ListaNfse>" +
                                                       MensagemRetorno("E5", "Aviso de lote"));
  Provedor().LerRespostaEmissao(r);
  EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"E5", "Aviso de lote"}}));
  EXPECT_EQ(r.Protocolo, "P-9");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 31, 0, 0));
  EXPECT_EQ(r.NumeroNota, "");
  EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
}

// The city file: the line of the code without its first digit; a line with fewer fields gives
// the ones it has; Windows-1252 read as such.
TEST(ISSGoianiaCidades, TheLineOfTheCodeWithoutItsFirstDigit) {
  const auto cidades =
      LerCidadesISSGoiania("100000;Outra;TO\r\n208707 ; Goiania ; GO\r\n\r\n550308\r\n304557;Rio\n201108;An\xe1polis;GO");
  const struct {
    const char* codigo;
    bool acha;
    const char* nome;
    const char* uf;
  } casos[] = {
      {"5208707", true, "Goiania", "GO"}, {"3550308", true, "", ""},        {"3304557", true, "Rio", ""},
      {"5201108", true, "Anápolis", "GO"}, {"208707", false, "", ""},       {"", false, "", ""},
      {"9999999", false, "", ""},
  };
  for (const auto& c : casos) {
    const TCidadeISSGoiania* cidade = CidadeISSGoiania(cidades, c.codigo);
    ASSERT_EQ(cidade != nullptr, c.acha) << c.codigo;
    if (!cidade) continue;
    EXPECT_EQ(cidade->Nome, c.nome) << c.codigo;
    EXPECT_EQ(cidade->UF, c.uf) << c.codigo;
  }
}

// The addresses of a returned note: the city name from the file, its UF when the reply had none;
// a foreign taker keeps its UF in Brazil and gets "EX" abroad; without the file, empty names.
TEST_F(ISSGoianiaNaPrefeitura, ReturnedAddressesTakeTheirCityNamesFromTheFile) {
  const std::string enderecoPrestador =
      "<EnderecoPrestadorServico><Endereco>Rua 1</Endereco><CodigoMunicipio>5208707</CodigoMunicipio>"
      "<CodigoPais>1058</CodigoPais><Cep>74000000</Cep></EnderecoPrestadorServico>";
  const auto tomador = [](const std::string& exterior) {
    return "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Tomador><RazaoSocial>Maria</RazaoSocial>"
           "<Endereco><Logradouro>Nao lido</Logradouro><CodigoMunicipio>5201108</CodigoMunicipio><Uf>MG</Uf>"
           "</Endereco>" +
           exterior + "</Tomador></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>";
  };
  const struct {
    const char* caso;
    bool arquivo;
    std::string exterior;
    const char* municipioPrestador;
    const char* ufPrestador;
    const char* municipioTomador;
    const char* ufTomador;
  } casos[] = {
      {"file", true, "", "Goiania", "GO", "Anapolis", "MG"},
      {"abroad in Brazil", true, "<EnderecoExterior><CodigoPais>1058</CodigoPais></EnderecoExterior>", "Goiania",
       "GO", "Anapolis", "MG"},
      {"abroad", true, "<EnderecoExterior><CodigoPais>249</CodigoPais></EnderecoExterior>", "Goiania", "GO",
       "Anapolis", "EX"},
      {"no file", false, "", "", "", "", "MG"},
  };
  for (const auto& c : casos) {
    TOrvoNFSeX componente;
    orvo::testing::TempDir p;
    TabelaMunicipal t;
    t.provedor = "ISSGoiania";
    t.versao = "2.00";
    t.codigoIBGE = "5208707";
    PrepararComponenteDaCidade(componente, p.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    auto& provedor = dynamic_cast<TOrvoNFSeProviderISSGoiania200&>(*componente.Provider());
    provedor.ArquivoCidades = (p.path() / "CidadesISSGoiania.txt").string();
    if (c.arquivo)
      std::ofstream(p.path() / "CidadesISSGoiania.txt", std::ios::binary) << "208707;Goiania;GO\r\n201108;Anapolis;GO\r\n";
    const TNFSe n = NotaLidaPeloProvedor(
        componente, "<CompNfse xmlns=\"" + std::string(kNameSpaceISSGoiania) + "\"><Nfse versao=\"2.00\"><InfNfse>"
                    "<Numero>7</Numero><CodigoVerificacao>C</CodigoVerificacao>"
                    "<DataEmissao>2026-12-14T10:31:00</DataEmissao>" +
                        enderecoPrestador + tomador(c.exterior) + "</InfNfse></Nfse></CompNfse>");
    EXPECT_EQ(n.Prestador.Endereco.xMunicipio, c.municipioPrestador) << c.caso;
    EXPECT_EQ(n.Prestador.Endereco.UF, c.ufPrestador) << c.caso;
    EXPECT_EQ(n.Prestador.Endereco.CodigoPais, 1058) << c.caso;
    EXPECT_EQ(n.Tomador.Endereco.xMunicipio, c.municipioTomador) << c.caso;
    EXPECT_EQ(n.Tomador.Endereco.UF, c.ufTomador) << c.caso;
    EXPECT_EQ(n.Tomador.Endereco.Endereco, "") << c.caso;
  }
}

// The city offers the unit send and the query by RPS only.
TEST_F(ISSGoianiaNaPrefeitura, OnlyTheUnitSendAndTheQueryByRpsAreOffered) {
  const TOrvoNFSeXServicosDispobilizados& s = Provedor().ConfigGeral().ServicosDisponibilizados;
  EXPECT_TRUE(s.EnviarUnitario);
  EXPECT_TRUE(s.ConsultarRps);
  for (bool oferecido : {s.EnviarLoteAssincrono, s.EnviarLoteSincrono, s.ConsultarLote, s.ConsultarFaixaNfse,
                         s.ConsultarServicoPrestado, s.ConsultarServicoTomado, s.CancelarNfse, s.SubstituirNfse})
    EXPECT_FALSE(oferecido);
  EXPECT_EQ(Provedor().ConfigGeral().QuebradeLinha, "\\s\\n");
  EXPECT_EQ(Provedor().ConfigGeral().ModoEnvio, TmodoEnvio::meUnitario);
}

}  // namespace issgoiania
}  // namespace
}  // namespace orvo::nfse::teste
