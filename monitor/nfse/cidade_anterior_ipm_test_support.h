// monitor/nfse/cidade_anterior_ipm_test_support.h — the older NFS-e component's IPM city in the
// local homologation service: Apucarana/PR (TOM 7425) on IPM's layout 1.00, reached through the
// shipped city list and the shipped provider file "IPM.ini", served as strictly as IPM's service
// (nfse/providers/ipm/cidade_ipm_test_support.h: the login form, the issuer it knows, test notes
// only, an RPS issued before refused with 00170, notes numbered from 701 and kept across restarts).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"
#include "nfse/providers/ipm/cidade_ipm_test_support.h"

namespace orvo::monitor::teste {

struct CidadeAnteriorIPM {
  static constexpr const char* kMunicipio = "4101408";
  static constexpr const char* kTom = "7425";  // IPM names the municipality by its TOM code
  static constexpr const char* kRegistros = "nfse-anterior-ipm";
  static constexpr const char* kExemplo = "nfse-anterior-ipm-exemplo.ini";
  // An RPS of the test company (the CNPJ and login the city knows) in Apucarana, in the NFS-e INI
  // form, marked as a homologation note (Producao=0), which is all IPM's homologation takes.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\nProducao=0\r\n"
      "UsuarioWeb=11222333000181\r\nSenhaWeb=ipm-homologacao-5c1e\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nCodMun=4101408\r\nUF=PR\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=4101408\r\nUF=PR\r\nCEP=86800000\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nDiscriminacao=Suporte tecnico\r\nCodMun=4101408\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  static LinhaCidadeAnterior Linha() {
    return {.municipio = kMunicipio,
            .nome = "Apucarana/PR",
            .provedor = "IPM",
            .leiaute = "IPM 1.00",
            .esquemas = "",
            .exemplo = kExemplo,
            .registros = kRegistros,
            .metodoEnvio = "1",
            .formulario = kFormulario,
            .servir = [](const std::filesystem::path& registros) -> std::unique_ptr<CidadeAnteriorServida> {
              using Cidade = nfse::teste::CidadeIpmDeTeste;
              auto servida = std::make_unique<CidadeAnteriorDe<Cidade>>(
                  [](Cidade& c) { return c.Prefeitura().UrlSemCertificado(Cidade::kCaminho) + "?eletron=1"; }, "1.00",
                  false, registros, Cidade::Municipio{kMunicipio, kTom, "Apucarana", "PR"});
              servida->Cidade().Prefeitura().GuardarUltimas(100);
              return servida;
            }};
  }
};

}  // namespace orvo::monitor::teste
