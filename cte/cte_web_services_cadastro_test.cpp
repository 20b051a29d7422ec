// cte/cte_web_services_cadastro_test.cpp — the taxpayer-registry query through the NF-e registry
// service the CT-e list points to: the bare ConsCad for Mato Grosso, the wrapped one elsewhere,
// the body element put back after every call, the answers that count as found.
#include <gtest/gtest.h>

#include <string>

#include "cte/cte_web_services.h"
#include "cte/cte_web_services_test_support.h"
#include "dfe/xml/dfe_comum_ret_cons_cad.h"

namespace orvo::cte::teste {
namespace {

std::string RetConsCad(int cStat, const std::string& xMotivo, const std::string& uf) {
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\"><retConsCad "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons><verAplic>SP-CAD_PL_200</verAplic>"
         "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><UF>" + uf + "</UF><CNPJ>11222333000181</CNPJ><dhCons>2026-12-14T10:00:00-03:00</dhCons><cUF>35</cUF>"
         "<infCad><IE>110042490114</IE><CNPJ>11222333000181</CNPJ><UF>" + uf + "</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
         "<indCredCTe>4</indCredCTe><xNome>EMPRESA DE TESTE</xNome></infCad></infCons></retConsCad></nfeResultMsg>";
}

TEST_F(ClientesCTe, TaxpayerRegistryQuery) {
  const auto consCad = SharedDataDir() / "schemas/nfe/PL_010_V1.30_full/consCad_v2.00.xsd";
  const struct {
    const char* uf;
    int cStat;
    bool resultado;
    bool envolto;
  } casos[] = {{"MT", 111, true, false}, {"SP", 112, true, true}, {"SP", 259, false, true}};
  TCTeConsultaCadastro& cadastro = cte.WebServices().ConsultaCadastro();
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.uf) + " " + std::to_string(c.cStat));
    sefaz.ClearRequests();
    const std::string rota = std::string("/CTe_") + c.uf + "_H/CTeConsultaCadastro";
    const int cStat = c.cStat;
    sefaz.CheckRequests(rota, {sefaz.SchemaCheck("ConsCad", consCad)});
    const std::string uf = c.uf;
    sefaz.ReplyScripted(rota, {[cStat, uf](const RecordedRequest&) { return RetConsCad(cStat, "Consulta cadastro", uf); }});
    cadastro.UF = c.uf;
    cadastro.SetCPF("12345678909");
    cadastro.SetCNPJ("11222333000181");
    EXPECT_EQ(cadastro.Executar(), c.resultado);
    EXPECT_EQ(cadastro.cStat, c.cStat);
    EXPECT_EQ(cadastro.BodyElement, "cteDadosMsg");
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    const std::string corpo = sefaz.Requests()[0].body;  // a copy: Requests() returns a new list
    EXPECT_EQ(corpo.find("<CPF>"), std::string::npos);
    const std::string servico = "\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\"><";
    if (c.envolto)
      EXPECT_NE(corpo.find("<consultaCadastro xmlns=" + servico + "nfeDadosMsg><ConsCad"), std::string::npos) << corpo;
    else
      EXPECT_NE(corpo.find("<cteDadosMsg xmlns=" + servico + "ConsCad"), std::string::npos) << corpo;
  }
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings()[0];
  EXPECT_EQ(cadastro.RetConsCad().InfCad().Count(), 1);

  // A call that fails in transit puts the body element back too.
  sefaz.ReplyFault("/CTe_SP_H/CTeConsultaCadastro", "soap:Receiver", "Servico paralisado");
  EXPECT_THROW(cadastro.Executar(), std::exception);
  EXPECT_EQ(cadastro.BodyElement, "cteDadosMsg");
}

}  // namespace
}  // namespace orvo::cte::teste
