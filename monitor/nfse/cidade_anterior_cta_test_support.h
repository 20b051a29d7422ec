// monitor/nfse/cidade_anterior_cta_test_support.h — the older NFS-e component's CTA city in the local
// homologation service: DSF's layout with the token CTA's header carries, served as strictly as
// DSF's city (nfse/providers/issdsf/cidade_issdsf_test_support.h) on the revision of DSF's
// published schemas that has "TokenEnvio", refusing a message whose token is not the one it gave
// the issuer. No municipality of the shipped city list is on CTA, and CTA publishes no address: a
// shop of it adds its municipality's section to its own city list, as this row does for
// Caraguatatuba/SP (TOM 6311), which the shipped list has no section of. Like DSF, the asynchronous
// batch goes to "testeEnviar" in homologation (validated, nothing issued); the synchronous send issues.
#pragma once

#include <filesystem>
#include <memory>

#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"
#include "nfse/providers/issdsf/cidade_issdsf_test_support.h"

namespace orvo::monitor::teste {

struct CidadeAnteriorCTA {
  static constexpr const char* kMunicipio = "3510500";
  static constexpr const char* kTom = "6311";
  static constexpr const char* kRegistros = "nfse-anterior-cta";
  static constexpr const char* kExemplo = "nfse-anterior-cta-exemplo.ini";
  // The token the city gave the test company (32 characters, as CTA's schema takes it).
  static constexpr const char* kToken = "cta0homologacao0token0de0envio01";
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=61\r\nSerie=NF\r\nNaturezaOperacao=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nCodMun=3510500\r\nUF=SP\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Avenida da Praia\r\nNumero=300\r\nBairro=Centro\r\n"
      "CodMun=3510500\r\nUF=SP\r\nCEP=11660000\r\nxPais=Brasil\r\nFone=1238821234\r\nEmail=cliente@exemplo.com.br\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodigoCnae=620910000\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3510500\r\n"
      "ValorServicos=150,00\r\nBaseCalculo=150,00\r\nValorIss=4,50\r\nAliquota=3\r\nValorLiquidoNfse=150,00\r\n";

  static LinhaCidadeAnterior Linha() {
    return {.municipio = kMunicipio,
            .nome = "Caraguatatuba/SP",
            .provedor = "CTA",
            .leiaute = "CTA (DSF 1 with its token)",
            .esquemas = "CTA/1.00",
            .exemplo = kExemplo,
            .registros = kRegistros,
            .metodoEnvio = "0",
            .formulario = kFormulario,
            .ajustes = {{"WSChaveAcesso", kToken}},
            .secaoDaLoja = "[3510500]\r\nProvedor=CTA\r\nNome=Caraguatatuba\r\nUF=SP\r\n",
            .servir = [](const std::filesystem::path& registros) -> std::unique_ptr<CidadeAnteriorServida> {
              using Cidade = nfse::teste::CidadeISSDSFDeTeste;
              auto servida = std::make_unique<CidadeAnteriorDe<Cidade>>(
                  [](Cidade& c) { return c.Url(); }, Cidade::Municipio{"CTA", kMunicipio, kTom, "Caraguatatuba", "SP"},
                  registros, Cidade::EnderecoUnico{"dsf", "", true, "vx1", kToken});
              servida->Cidade().Prefeitura().GuardarUltimas(100);
              return servida;
            }};
  }
};

}  // namespace orvo::monitor::teste
