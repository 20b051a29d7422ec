// cte/cte_web_services_inutilizacao_test.cpp — the voiding of a range of CT-e numbers against the
// stand-in (layout 3.00, the request's signature checked by the authority): the processed voiding
// saved for 102 and for 682 (which fails), and every refusal before anything is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cte/cte_web_services.h"
#include "cte/cte_web_services_test_support.h"

namespace orvo::cte::teste {
namespace {

namespace fs = std::filesystem;

class InutilizacaoCTe : public ClientesCTe {
 protected:
  void SetUp() override {
    ClientesCTe::SetUp();
    TConfiguracoesCTe& c = cte.Configuracoes();
    c.Geral().SetVersaoDF(TVersaoCTe::ve300);
    c.Arquivos().PathInu = (dir / "inu").string();
    c.Arquivos().Salvar = true;
  }
  void Autoridade(int cStat, const std::string& xMotivo) {
    sefaz.CheckRequests("/CTe_RN_H/CTeInutilizacao", {sefaz.SignatureCheck("inutCTe", kNamespaceCTe, "infInut")});
    sefaz.ReplyScripted("/CTe_RN_H/CTeInutilizacao",
                        {[=](const RecordedRequest& r) { return RetInutCTe(r, cStat, xMotivo); }});
  }
};

TEST_F(InutilizacaoCTe, VoidedRangeSaved) {
  Autoridade(102, "Inutilizacao de numero homologado");
  EXPECT_TRUE(cte.Inutilizar("11.222.333/0001-81", "  Numeracao pulada por falha do sistema  ", 2026, 1, 10, 12));
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings()[0];
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  const std::string corpo = sefaz.Requests()[0].body;  // a copy: Requests() returns a new list
  EXPECT_NE(corpo.find("<cteCabecMsg xmlns=\"" + kWsdlCTe + "CteInutilizacao\">"), std::string::npos);
  EXPECT_NE(corpo.find("<xJust>Numeracao pulada por falha do sistema</xJust>"), std::string::npos);
  EXPECT_EQ(Acao(sefaz.Requests()[0]), kWsdlCTe + "CteInutilizacao/cteInutilizacaoCT");

  TCTeInutilizacao& inut = cte.WebServices().Inutilizacao();
  EXPECT_EQ(inut.Protocolo, "324260000000300");
  // No CNPJ sub-folder with SepararPorCNPJ off.
  EXPECT_EQ(fs::path(inut.NomeArquivo).parent_path(), fs::path(cte.Configuracoes().Arquivos().GetPathInu()));
  EXPECT_EQ(fs::path(inut.NomeArquivo).filename().string(),
            foundation::FiltrarDigitos(inut.ID) + "-procInutCTe.xml");
  const std::string salvo = testing::ReadFileBytes(inut.NomeArquivo);
  EXPECT_NE(salvo.find("<ProcInutCTe versao=\"3.00\" " + kNSCTe + "><inutCTe"), std::string::npos);
  EXPECT_NE(salvo.find("<retInutCTe"), std::string::npos);
}

// 682 keeps the processed voiding but fails with the authority's reason.
TEST_F(InutilizacaoCTe, AlreadyVoidedIsSavedButFails) {
  Autoridade(682, "Rejeicao: Inutilizacao ja homologada");
  EXPECT_EQ(Falha([&] { cte.Inutilizar("11222333000181", "Numeracao pulada por falha do sistema", 26, 1, 10, 12); }),
            "Rejeicao: Inutilizacao ja homologada");
  EXPECT_TRUE(fs::exists(cte.WebServices().Inutilizacao().NomeArquivo));
}

TEST_F(InutilizacaoCTe, RefusalsBeforeAnyRequest) {
  Autoridade(102, "Inutilizacao de numero homologado");
  const std::string justificativa = "Numeracao pulada por falha do sistema";
  EXPECT_EQ(Falha([&] { cte.Inutilizar("11222333000181", " 14 caracteres ", 26, 1, 10, 12); }),
            "A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 "
            "caracteres");
  EXPECT_EQ(Falha([&] { cte.Inutilizar("12.345.678/0001-00", justificativa, 26, 1, 10, 12); }),
            "CNPJ: 12345678000100, inválido.");
  EXPECT_EQ(Falha([&] { cte.WebServices().Inutiliza("11222333000181", justificativa, 26, 66, 1, 10, 12); }),
            "Modelo Inválido: 66");
  cte.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
  EXPECT_EQ(Falha([&] { cte.Inutilizar("11222333000181", justificativa, 26, 1, 10, 12); }),
            "A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(cte.Status(), TStatusOrvoCTe::stCTeIdle);
}

}  // namespace
}  // namespace orvo::cte::teste
