// monitor/nfse/cidade_anterior_siat_test_support.h — the older NFS-e component's Siat city in the
// local homologation service: Belém/PA (TOM 0427) on DSF's layout as the Siat system serves it,
// reached through the shipped city list and the shipped provider file "Siat.ini". The DSF city of
// nfse/providers/issdsf/cidade_issdsf_test_support.h in Belém's form: one address for every
// operation, the operations in the namespace Belém's WSDL publishes, the asynchronous batch only (no
// synchronous send, no validation-only batch, no query by RPS), each message checked against DSF's
// published schema and its signature, each RPS's digest recomputed, an RPS issued before refused
// with 640, notes numbered from 1 and kept across restarts. Its homologation issues.
#pragma once

#include <filesystem>
#include <memory>

#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"
#include "nfse/providers/issdsf/cidade_issdsf_test_support.h"

namespace orvo::monitor::teste {

struct CidadeAnteriorSiat {
  static constexpr const char* kMunicipio = "1501402";
  static constexpr const char* kTom = "0427";
  static constexpr const char* kNameSpace = "http://siat.nota.belem.pa.gov.br/WsNFe/LoteRps";
  static constexpr const char* kRegistros = "nfse-anterior-siat";
  static constexpr const char* kExemplo = "nfse-anterior-siat-exemplo.ini";
  // An RPS of the test company (the certificate's CNPJ, the registration the city knows) in Belém,
  // in the NFS-e INI form.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=51\r\nSerie=NF\r\nNaturezaOperacao=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nCodMun=1501402\r\nUF=PA\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Avenida Presidente Vargas\r\nNumero=640\r\n"
      "Bairro=Campina\r\nCodMun=1501402\r\nUF=PA\r\nCEP=66017000\r\nxPais=Brasil\r\nFone=9132223333\r\n"
      "Email=cliente@exemplo.com.br\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodigoCnae=620910000\r\nDiscriminacao=Suporte tecnico\r\nCodMun=1501402\r\n"
      "ValorServicos=200,00\r\nBaseCalculo=200,00\r\nValorIss=10,00\r\nAliquota=5\r\nValorLiquidoNfse=200,00\r\n";

  static LinhaCidadeAnterior Linha() {
    return {.municipio = kMunicipio,
            .nome = "Belem/PA",
            .provedor = "Siat",
            .leiaute = "Siat (DSF 1)",
            .esquemas = "ISSDSF/1.00",
            .exemplo = kExemplo,
            .registros = kRegistros,
            .metodoEnvio = "1",
            .formulario = kFormulario,
            .servir = [](const std::filesystem::path& registros) -> std::unique_ptr<CidadeAnteriorServida> {
              using Cidade = nfse::teste::CidadeISSDSFDeTeste;
              auto servida = std::make_unique<CidadeAnteriorDe<Cidade>>(
                  [](Cidade& c) { return c.Url(); }, Cidade::Municipio{"Siat", kMunicipio, kTom, "Belem", "PA"},
                  registros, Cidade::EnderecoUnico{"dsf", kNameSpace, false});
              servida->Cidade().Prefeitura().GuardarUltimas(100);
              return servida;
            }};
  }
};

}  // namespace orvo::monitor::teste
