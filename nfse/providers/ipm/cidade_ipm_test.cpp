// The strict IPM city of the local homologation service, driven by the IPM provider of each
// version: a signed note issued and its RPS refused the second time, a wrong login, an unsigned
// note where the city asks for signatures, the queries, a cancellation taken once only.
#include "nfse/providers/ipm/cidade_ipm_test_support.h"

#include <gtest/gtest.h>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/ipm/nfse_ipm_test_support.h"
#include "nfse/providers/ipm/nfse_provider_ipm.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace cidade_ipm {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

Mensagens ListaCidadeIpm(const TNFSeEventoCollection& l) {
  Mensagens r;
  for (int i = 0; i < l.Count(); ++i) r.emplace_back(l.Items(i)->Codigo, l.Items(i)->Descricao);
  return r;
}

class CidadeIpm : public ::testing::TestWithParam<const char*> {
 protected:
  // The shop's component on the city's table (without its Params when `semAssinar`), logged in
  // with `senha`.
  void Preparar(CidadeIpmDeTeste& cidade, const std::string& senha = CidadeIpmDeTeste::kSenha,
                bool semAssinar = false) {
    pn = std::make_unique<TOrvoNFSeX>();
    TabelaMunicipal t = cidade.Tabela();
    if (semAssinar) t.extras.erase("Params");
    PrepararComponenteDaCidade(*pn, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    auto& e = pn->Configuracoes().Geral().Emitente;
    e.WSUser = CidadeIpmDeTeste::kUsuario;
    e.WSSenha = senha;
  }
  const TNFSeEmiteResponse& Emitir(const std::string& rps) {
    pn->NotasFiscais().Clear();
    PreencherNotaIpm(pn->NotasFiscais().New()->NFSe(), rps);
    pn->Emitir("1", TmodoEnvio::meUnitario, false);
    return pn->WebService().Emite();
  }
  const TNFSeCancelaNFSeResponse& Cancelar(const std::string& numero, const std::string& motivo) {
    TInfCancelamento inf;
    inf.NumeroNFSe = numero;
    inf.SerieNFSe = "1";
    inf.MotCancelamento = motivo;
    pn->CancelarNFSe(inf);
    return pn->WebService().CancelaNFSe();
  }

  orvo::testing::TempDir pasta;
  std::unique_ptr<TOrvoNFSeX> pn;
};

TEST_P(CidadeIpm, IssuesOnceQueriesAndCancelsOnce) {
  CidadeIpmDeTeste cidade(GetParam());
  Preparar(cidade);
  const TNFSeEmiteResponse& r = Emitir("17");
  EXPECT_EQ(ListaCidadeIpm(r.Erros), Mensagens{});
  EXPECT_EQ(ListaCidadeIpm(r.Alertas), (Mensagens{{"00001", "Nota emitida com sucesso."}}));
  EXPECT_EQ(r.NumeroNota, "701");
  EXPECT_EQ(r.CodigoVerificacao, "IPM701X");
  // The stored note became its NFS-e.
  EXPECT_NE(pn->NotasFiscais().Items(0)->XmlNfse().find("<numero_nfse>701</numero_nfse>"), std::string::npos);

  // The same RPS again is refused with the NFS-e it became.
  EXPECT_EQ(ListaCidadeIpm(Emitir("17").Erros),
            (Mensagens{{"00170", "RPS 17 série 1 já convertido na NFS-e 701."}}));

  TInfConsultaNFSe& consulta = pn->WebService().ConsultaNFSe().InfConsultaNFSe;
  consulta = TInfConsultaNFSe{};
  consulta.tpConsulta = TtpConsulta::tcPorCodigoVerificacao;
  consulta.CodVerificacao = "IPM701X";
  pn->ConsultarNFSe();
  EXPECT_EQ(ListaCidadeIpm(pn->WebService().ConsultaNFSe().Erros), Mensagens{});
  EXPECT_EQ(pn->WebService().ConsultaNFSe().NumeroNota, "701");

  const TNFSeCancelaNFSeResponse& c = Cancelar("701", "Servico <nao> prestado & devolvido");
  EXPECT_EQ(ListaCidadeIpm(c.Erros), Mensagens{});
  EXPECT_EQ(c.Situacao, "2");
  EXPECT_EQ(cidade.Motivos(), (std::map<std::string, std::string>{{"701", "Servico <nao> prestado & devolvido"}}));
  EXPECT_EQ(ListaCidadeIpm(Cancelar("701", "De novo").Erros), (Mensagens{{"00240", "NFS-e 701 já cancelada."}}));
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// What the city refuses before it issues anything.
TEST_P(CidadeIpm, RefusesWrongLoginAndUnsignedNotes) {
  const struct {
    const char* nome;
    std::string senha;
    bool semAssinar;
    Mensagens erros;
  } casos[] = {
      {"wrong password", "outra", false, {{"00050", "Login ou senha inválidos."}}},
      {"unsigned", CidadeIpmDeTeste::kSenha, true, {{"00110", "Documento sem assinatura."}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    CidadeIpmDeTeste cidade(GetParam());
    Preparar(cidade, c.senha, c.semAssinar);
    EXPECT_EQ(ListaCidadeIpm(Emitir("18").Erros), c.erros);
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  }
}

// What the city issued survives its restart: the same RPS is still refused, the NFS-e still
// cancellable once.
TEST_P(CidadeIpm, KeepsWhatItIssuedAcrossRestarts) {
  orvo::testing::TempDir registros;
  {
    CidadeIpmDeTeste cidade(GetParam(), true, registros.path());
    Preparar(cidade);
    EXPECT_EQ(Emitir("20").NumeroNota, "701");
  }
  CidadeIpmDeTeste cidade(GetParam(), true, registros.path());
  Preparar(cidade);
  EXPECT_EQ(ListaCidadeIpm(Emitir("20").Erros), (Mensagens{{"00170", "RPS 20 série 1 já convertido na NFS-e 701."}}));
  EXPECT_EQ(ListaCidadeIpm(Cancelar("701", "Erro de digitacao").Erros), Mensagens{});
  CidadeIpmDeTeste depois(GetParam(), true, registros.path());
  EXPECT_EQ(depois.Motivos(), (std::map<std::string, std::string>{{"701", "Erro de digitacao"}}));
}

// A post in the other version's form is no request the city can read: nothing is issued.
TEST_P(CidadeIpm, RefusesTheOtherVersionsForm) {
  const std::string versao = GetParam();
  CidadeIpmDeTeste cidade(versao);
  CidadeIpmDeTeste outra(versao == "1.00" ? "1.01" : "1.00");
  TabelaMunicipal t = outra.Tabela();
  t.homologacao = cidade.Tabela().homologacao;
  pn = std::make_unique<TOrvoNFSeX>();
  PrepararComponenteDaCidade(*pn, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  pn->Configuracoes().Geral().Emitente.WSUser = CidadeIpmDeTeste::kUsuario;
  pn->Configuracoes().Geral().Emitente.WSSenha = CidadeIpmDeTeste::kSenha;
  const TNFSeEmiteResponse& r = Emitir("19");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_GT(r.Erros.Count(), 0);
  ASSERT_EQ(cidade.Findings().size(), 1u);
  EXPECT_EQ(r.NumeroNota, "");
}

INSTANTIATE_TEST_SUITE_P(Versoes, CidadeIpm, ::testing::Values("1.00", "1.01"),
                         [](const auto& info) { return std::string(info.param) == "1.00" ? "V100" : "V101"; });

}  // namespace cidade_ipm
}  // namespace
}  // namespace orvo::nfse::teste
