// monitor/nfse/cidade_anterior_dsf_test_support.h — the older NFS-e component's DSF city in the local
// homologation service: Sorocaba/SP (TOM 7145) on DSF's own layout (ISS Digital, version 1), reached
// through the shipped city list and the shipped provider file "IssDSF.ini", served as strictly as
// DSF's service (nfse/providers/issdsf/cidade_issdsf_test_support.h: one address for every
// operation, each message checked against DSF's published schema and its signature, each RPS's
// digest recomputed, the issuer it knows, an RPS issued before refused with 640, notes numbered
// from 1 and kept across restarts). DSF has no homologation server: the component sends the
// asynchronous batch in homologation to "testeEnviar", which validates it and issues nothing; the
// synchronous send issues.
#pragma once

#include <filesystem>
#include <memory>

#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"
#include "nfse/providers/issdsf/cidade_issdsf_test_support.h"

namespace orvo::monitor::teste {

struct CidadeAnteriorDSF {
  static constexpr const char* kMunicipio = "3552205";
  static constexpr const char* kTom = "7145";  // DSF names the municipality by its TOM code
  static constexpr const char* kRegistros = "nfse-anterior-dsf";
  static constexpr const char* kExemplo = "nfse-anterior-dsf-exemplo.ini";
  // An RPS of the test company (the certificate's CNPJ, the registration the city knows) in
  // Sorocaba, in the NFS-e INI form.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=NF\r\nNaturezaOperacao=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nCodMun=3552205\r\nUF=SP\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=3552205\r\nUF=SP\r\nCEP=18010000\r\nxPais=Brasil\r\nFone=1533334444\r\nEmail=cliente@exemplo.com.br\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodigoCnae=620910000\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3552205\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\nValorLiquidoNfse=100,00\r\n";

  static LinhaCidadeAnterior Linha() {
    return {.municipio = kMunicipio,
            .nome = "Sorocaba/SP",
            .provedor = "IssDSF",
            .leiaute = "DSF 1",
            .esquemas = "ISSDSF/1.00",
            .exemplo = kExemplo,
            .registros = kRegistros,
            .metodoEnvio = "0",
            .formulario = kFormulario,
            .servir = [](const std::filesystem::path& registros) -> std::unique_ptr<CidadeAnteriorServida> {
              using Cidade = nfse::teste::CidadeISSDSFDeTeste;
              auto servida = std::make_unique<CidadeAnteriorDe<Cidade>>(
                  [](Cidade& c) { return c.Url(); }, Cidade::Municipio{"ISSDSF", kMunicipio, kTom, "Sorocaba", "SP"},
                  registros, std::string("dsf"));
              servida->Cidade().Prefeitura().GuardarUltimas(100);
              return servida;
            }};
  }
};

}  // namespace orvo::monitor::teste
