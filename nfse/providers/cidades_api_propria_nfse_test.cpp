// The own-API cities that take the taxpayer's whole NFS-e instead of a DPS, through their provider's
// client: the signed note issued and numbered by the city; what the city refuses, each with its code
// and no number spent (the same note again, its signature broken after signing, the document
// without its signature); the city restarted on its records still refusing the note it issued.
#include "nfse/providers/cidades_api_propria_nfse_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {
namespace {

class CidadeQueTomaANfse : public ::testing::TestWithParam<LinhaCidadeApiPropria> {
 protected:
  void SetUp() override {
    const LinhaCidadeApiPropria& l = GetParam();
    cidade = std::make_unique<CidadeApiPropria>(l, pasta.path() / "registros");
    fs::create_directories(pasta.path() / "componente");
    std::ofstream(tabela, std::ios::binary) << cidade->TextoDaTabela();
    PrepararComponenteMunicipal(nfse, pasta.path() / "componente", tabela, std::stoi(l.codigoIBGE), "12345",
                                dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  // The note of RPS ANumero sent by the provider's client: the errors, the NFS-e number it got.
  std::pair<std::string, std::string> Emitir(const std::string& ANumero) {
    nfse.NotasFiscais().Clear();
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNota(n);
    const LinhaCidadeApiPropria& l = GetParam();
    for (std::string* codigo : {&n.Prestador.Endereco.CodigoMunicipio, &n.Tomador.Endereco.CodigoMunicipio,
                                &n.Intermediario.Endereco.CodigoMunicipio, &n.Servico.CodigoMunicipio})
      *codigo = l.codigoIBGE;
    n.Prestador.Endereco.xMunicipio = l.nome;
    n.Prestador.Endereco.UF = l.uf;
    n.IdentificacaoRps.Numero = ANumero;
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    std::string erros;
    for (const TNFSeEventoCollectionItem* e : nfse.WebService().Emite().Erros) erros += e->Codigo + " " + e->Descricao + "\n";
    return {erros, nfse.NotasFiscais().Items(0)->NFSe().infNFSe.nNFSe};
  }
  // The NFS-e document the client sent last, as it came (the first of its batch).
  std::string UltimaNfseEnviada() {
    const auto pedidos = cidade->Servico().Servidor.Requests();
    if (pedidos.empty()) return {};
    auto corpo = foundation::TOrvoJSONObject::Parse(pedidos.back().body);
    return foundation::DescomprimirTexto(
        foundation::DecodeBase64(corpo->GetAsJSONArray("LoteXmlGZipB64")->Items(0)));
  }

  orvo::testing::TempDir pasta;
  fs::path tabela = pasta.path() / "componente" / "municipios.ini";
  std::unique_ptr<CidadeApiPropria> cidade;
  TOrvoNFSeX nfse;
};

TEST_P(CidadeQueTomaANfse, IssuesTheSignedNoteOnceAndRefusesWhatTheNationalSchemaOrItsSignatureRefuse) {
  const auto [erros, numero] = Emitir("31");
  ASSERT_EQ(erros, "");
  EXPECT_EQ(numero, "1");
  const std::string enviada = UltimaNfseEnviada();
  ASSERT_NE(enviada.find("<Signature"), std::string::npos) << enviada;

  const struct {
    const char* caso;
    std::string documento;
    const char* codigo;
  } casos[] = {
      {"the same note again", enviada, codigo::kDpsDuplicada},
      {"the description changed after signing",
       std::regex_replace(enviada, std::regex("<xDescServ>[^<]*</xDescServ>"), "<xDescServ>Outro servico</xDescServ>"),
       codigo::kAssinatura},
      {"without its signature", std::regex_replace(enviada, std::regex("<Signature[\\s\\S]*</Signature>"), ""),
       codigo::kEsquema},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const TServicoNacionalDeTeste::Emissao r = cidade->Servico().EmitirNfseDoContribuinte(c.documento);
    EXPECT_EQ(r.codigo, c.codigo) << r.descricao << " " << r.complemento;
  }
  // The refusals spent no number; the client reads the city's refusal with its code.
  EXPECT_EQ(Emitir("32"), std::make_pair(std::string(), std::string("2")));
  EXPECT_NE(Emitir("32").first.find(codigo::kDpsDuplicada), std::string::npos);

  // The city again on its records: the notes it issued are still its own.
  cidade.reset();
  cidade = std::make_unique<CidadeApiPropria>(GetParam(), pasta.path() / "registros");
  EXPECT_EQ(cidade->Servico().EmitirNfseDoContribuinte(enviada).codigo, codigo::kDpsDuplicada);
}

INSTANTIATE_TEST_SUITE_P(Linhas, CidadeQueTomaANfse, ::testing::ValuesIn(LinhasCidadesApiPropriaNfse()),
                         [](const ::testing::TestParamInfo<LinhaCidadeApiPropria>& i) { return i.param.secao; });

}  // namespace
}  // namespace orvo::nfse::teste
