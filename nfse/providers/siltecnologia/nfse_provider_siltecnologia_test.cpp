// The SilTecnologia providers against their city on the loopback service: 1.00 on the plain TLS
// port (no client certificate), 2.03 on the client-certificate port. Each message in CDATA inside
// "xml", an empty SOAP action, the answer under "return"; the 1.00 batch signed; the 2.03 RPS's
// service group; a failed 2.03 emission keeping the text of a plain "return".
#include "nfse/providers/siltecnologia/nfse_provider_siltecnologia.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "nfse/providers/siltecnologia/cidade_siltecnologia_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace siltecnologia {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

using siltecnologia_cidade::kEnvelopes;
using siltecnologia_cidade::kServico;
using siltecnologia_cidade::kXml;
const std::string kNs1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
const std::string kNs2 = "http://www.abrasf.org.br/nfse.xsd";

class SilTecnologiaNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararSil(const std::string& versao = "1.00") {
    Opcoes o;
    o.provedor = "SilTecnologia";
    o.versao = versao;
    o.semCertificado = versao == "1.00";
    o.outrasOperacoes = {"GerarNFSe"};
    Preparar(o);
  }
  // The operation as the city serves it: the message in CDATA in "xml", the answer in "return".
  void Oferecer(const std::string& chave, const std::string& elemento, const std::string& prefixo, bool assinada,
                PrefeituraDeTeste::Resposta resposta, const fs::path& esquema = {}) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = prefixo + ":" + elemento;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kServico;
    op.carregador = kXml;
    op.assinada = assinada;
    op.elementoResposta = prefixo + ":" + elemento + "Response";
    op.declaracaoResposta = "xmlns:" + prefixo + "=\"" + kServico + "\"";
    op.elementoResultado = "return";
    op.esquema = esquema;
    cidade.Oferecer(op, {std::move(resposta)}, Carga::Inline);
  }
  std::string Rps(TNFSe& ANota) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    return xml;
  }
};

// 1.00: every operation "ns2:<operation>" with "ns2" on the envelope, the message in CDATA in
// "xml", an empty SOAP action present, the plain TLS port.
TEST_F(SilTecnologiaNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararSil();
  ConferirEnvelopes(kEnvelopes, "xmlns:ns2=\"" + kServico + "\"");
}

// 1.00: the signed batch, valid against the ABRASF 1.00 model the city checks (the RPS's and the
// batch's identifier named "id"), its receipt read under "return/EnviarLoteRpsResposta".
TEST_F(SilTecnologiaNaPrefeitura, TheSignedBatch) {
  PrepararSil();
  Oferecer(
      "Recepcionar", "recepcionarLoteRps", "ns2", true,
      [](const std::string&) {
        return "<EnviarLoteRpsResposta xmlns=\"" + kNs1 +
               "\"><NumeroLote>2</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
               "<Protocolo>SIL-2</Protocolo></EnviarLoteRpsResposta>";
      },
      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-1.00" / "nfse.xsd");
  NovaNota("21").Tomador.RazaoSocial = "A & B";
  nfse().Emitir("2", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "SIL-2");
}

// 1.00: the cancellation answered with the layout's "CancelarNfseResposta" inside "return" is the
// city's confirmation, read with its moment.
TEST_F(SilTecnologiaNaPrefeitura, TheCancellationAnswerInsideReturnIsRead) {
  PrepararSil();
  nfse().Configuracoes().Geral().ConsultaAposCancelar = false;
  Oferecer("CancelarNFSe", "cancelarNfse", "ns2", false, [](const std::string&) {
    return CancelamentoAbrasf1(kNs1, kNs1,
                               "<ns4:Pedido><ns4:InfPedidoCancelamento Id=\"c1\"><ns4:IdentificacaoNfse><ns4:Numero>"
                               "501</ns4:Numero><ns4:Cnpj>11222333000181</ns4:Cnpj></ns4:IdentificacaoNfse>"
                               "<ns4:CodigoCancelamento>2</ns4:CodigoCancelamento></ns4:InfPedidoCancelamento>"
                               "</ns4:Pedido>",
                               "2026-12-15T09:10:11");
  });
  TInfCancelamento inf;
  inf.NumeroNFSe = "501";
  inf.CodCancelamento = "2";
  inf.CodMunicipio = 3516200;
  nfse().CancelarNFSe(inf);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeCancelaNFSeResponse& r = nfse().WebService().CancelaNFSe();
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.RetCancelamento().DataHora, rtl::EncodeDate(2026, 12, 15) + rtl::EncodeTime(9, 10, 11, 0));
  EXPECT_EQ(r.RetCancelamento().Pedido.IdentificacaoNfse.Numero, "501");
}

// 2.03: the unit send signed in CDATA, its RPS's signature (which refers to no Id) made over the
// message as sent so the city verifies it; a failure answered with a plain "return" text keeps it
// as an error with an empty code.
TEST_F(SilTecnologiaNaPrefeitura, AFailedEmissionKeepsThePlainReturnText) {
  PrepararSil("2.03");
  Provedor().ConfigSchemas().Validar = false;
  OperacaoDaCidade op;
  op.caminho = Caminho("GerarNFSe");
  op.elemento = "nfse:gerarNfse";
  op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kServico;
  op.carregador = kXml;
  op.assinada = true;
  op.elementoResposta = "nfse:gerarNfseResponse";
  op.declaracaoResposta = "xmlns:nfse=\"" + kServico + "\"";
  op.elementoResultado = "";
  cidade.Oferecer(op, {[](const std::string&) { return std::string("<return>texto</return>"); }}, Carga::Inline);
  NovaNota("31");
  nfse().Emitir("3", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_FALSE(r.Sucesso);
  const auto erros = Erros(r);
  EXPECT_NE(std::find(erros.begin(), erros.end(), std::pair<std::string, std::string>{"", "texto"}), erros.end())
      << ::testing::PrintToString(erros);
  const std::string mensagem = cidade.Mensagens(Caminho("GerarNFSe")).at(0);
  EXPECT_NE(mensagem.find("</InfDeclaracaoPrestacaoServico><Signature"), std::string::npos) << mensagem;
  EXPECT_NE(mensagem.find("<Reference URI=\"\">"), std::string::npos) << mensagem;
}

// 2.03: the service group with the description and municipality after the NBS code, no service
// country, the rate with two decimals always.
TEST_F(SilTecnologiaNaPrefeitura, The203Rps) {
  PrepararSil("2.03");
  TNFSe& nota = NovaNota("7");
  nota.Servico.Valores.Aliquota = 0;
  const std::string rps = Rps(nota);
  EXPECT_NE(rps.find("<Aliquota>0.00</Aliquota>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<CodigoNbs>115021000</CodigoNbs><Discriminacao>Suporte tecnico;Dezembro</Discriminacao>"
                     "<CodigoMunicipio>3550308</CodigoMunicipio>"),
            std::string::npos)
      << rps;
  EXPECT_EQ(rps.find("<CodigoPais>"), std::string::npos) << rps;
}

// Versions SilTecnologia does not serve on ABRASF: no provider.
TEST_F(SilTecnologiaNaPrefeitura, Version202HasNoProvider) {
  PrepararSil("2.02");
  ConferirSemProvedor();
}

// Each query its city offers goes unsigned, as the ABRASF 2.03 schema has no signature in it, and the city,
// which checks it against that schema, takes it.
TEST(SilTecnologia203NaCidade, TheQueriesGoUnsignedAsTheSchemaHasThem) {
  orvo::testing::TempDir pasta;
  const std::vector<ConsultaNaCidade> consultas = ConsultasNaCidade(LinhaSilTecnologia203(), pasta.path());
  ASSERT_FALSE(consultas.empty());
  for (const ConsultaNaCidade& c : consultas) {
    SCOPED_TRACE(c.chave);
    EXPECT_EQ(c.achados, std::vector<std::string>{});
    EXPECT_EQ(c.pedido.find("Signature"), std::string::npos) << c.pedido;
  }
}

}  // namespace siltecnologia
}  // namespace
}  // namespace orvo::nfse::teste
