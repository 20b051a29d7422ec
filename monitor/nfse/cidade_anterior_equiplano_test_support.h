// monitor/nfse/cidade_anterior_equiplano_test_support.h — the older NFS-e component's Equiplano city
// in the local homologation service: Balsa Nova/PR (entity 23 at Equiplano), reached through the
// shipped city list and the shipped provider file "Equiplano.ini", served as strictly as the
// provider's service (nfse/providers/equiplano/cidade_equiplano_test_support.h: every operation on
// one address, each message checked against Equiplano's published schema and its signature, the
// issuer and entity it knows, an RPS issued before refused with E150, notes numbered from 301 and
// kept across restarts). Batches only: the layout has no synchronous send.
#pragma once

#include <filesystem>
#include <memory>

#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"
#include "nfse/providers/equiplano/cidade_equiplano_test_support.h"

namespace orvo::monitor::teste {

struct CidadeAnteriorEquiplano {
  static constexpr const char* kMunicipio = "4102307";
  static constexpr const char* kEntidade = "23";
  static constexpr const char* kRegistros = "nfse-anterior-equiplano";
  static constexpr const char* kExemplo = "nfse-anterior-equiplano-exemplo.ini";
  // An RPS of the test company (the certificate's CNPJ, the registration the city knows) in Balsa
  // Nova, in the NFS-e INI form.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=1\r\nNaturezaOperacao=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nCodMun=4102307\r\nUF=PR\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=4102307\r\nUF=PR\r\nCEP=83650000\r\nxPais=Brasil\r\nFone=4133334444\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nDiscriminacao=Suporte tecnico\r\nCodMun=4102307\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\nValorLiquidoNfse=100,00\r\n";

  static LinhaCidadeAnterior Linha() {
    return {.municipio = kMunicipio,
            .nome = "Balsa Nova/PR",
            .provedor = "Equiplano",
            .leiaute = "Equiplano 1",
            .esquemas = "Equiplano/1.00",
            .exemplo = kExemplo,
            .registros = kRegistros,
            .metodoEnvio = "1",
            .formulario = kFormulario,
            .servir = [](const std::filesystem::path& registros) -> std::unique_ptr<CidadeAnteriorServida> {
              using Cidade = nfse::teste::CidadeEquiplanoDeTeste;
              auto servida = std::make_unique<CidadeAnteriorDe<Cidade>>([](Cidade& c) { return c.Url(); }, registros,
                                                                        kMunicipio, "Balsa Nova", kEntidade);
              servida->Cidade().Prefeitura().GuardarUltimas(100);
              return servida;
            }};
  }
};

}  // namespace orvo::monitor::teste
