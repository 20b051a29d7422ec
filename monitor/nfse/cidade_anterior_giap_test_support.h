// monitor/nfse/cidade_anterior_giap_test_support.h — the older NFS-e component's Giap city in the
// local homologation service: Carapicuíba/SP on Giap's own layout 1.00, reached through the shipped
// city list and the shipped provider file "Giap.ini", served as strictly as Giap's service
// (nfse/providers/giap/cidade_giap_test_support.h: plain XML posted as "application/xml", the issuer
// known by its two header lines "Authorization: <registration>-<key>" and "postman-token: <key>",
// each "notaFiscal" checked element by element against the layout, an issuer it does not know and
// an RPS it issued before refused with 406, notes numbered from 4001 and kept across restarts), on
// the one address the city list names for every operation. Giap has no batch with a protocol and no
// synchronous send: the send's reply is each note issued, with the RPS it came from.
#pragma once

#include <filesystem>
#include <memory>

#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"
#include "nfse/providers/giap/cidade_giap_test_support.h"

namespace orvo::monitor::teste {

struct CidadeAnteriorGiap {
  static constexpr const char* kMunicipio = "3510609";
  static constexpr const char* kRegistros = "nfse-anterior-giap";
  static constexpr const char* kExemplo = "nfse-anterior-giap-exemplo.ini";
  // The authorisation key the city gave the test company (the settings' [NFSe] WSChaveAcesso).
  static constexpr const char* kChave = nfse::teste::CidadeGiapDeTeste::kChaveAutorizacao;
  // The city's status refusing a note, an RPS issued before among the reasons.
  static constexpr const char* kRecusa = "406";
  // An RPS of the test company (the registration the city knows) in Carapicuíba, in the NFS-e INI
  // form: the provider's address goes in the note (the layout's dadosServico).
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nCodMun=3510609\r\nUF=SP\r\n"
      "Ender=Rua das Palmeiras\r\nNumero=100\r\nBairro=Centro\r\nCEP=06310000\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=3510609\r\nUF=SP\r\nCEP=06320000\r\nEmail=c@exemplo.com\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodigoCnae=6209100\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3510609\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\nValorLiquidoNfse=100,00\r\n";

  static LinhaCidadeAnterior Linha() {
    return {.municipio = kMunicipio,
            .nome = "Carapicuiba/SP",
            .provedor = "Giap",
            .leiaute = "Giap 1.00",
            .esquemas = "",
            .exemplo = kExemplo,
            .registros = kRegistros,
            .metodoEnvio = "1",
            .formulario = kFormulario,
            .ajustes = {{"WSChaveAcesso", kChave}},
            .servir = [](const std::filesystem::path& registros) -> std::unique_ptr<CidadeAnteriorServida> {
              using Cidade = nfse::teste::CidadeGiapDeTeste;
              auto servida = std::make_unique<CidadeAnteriorDe<Cidade>>([](Cidade& c) { return c.UrlUnica(); },
                                                                        "Giap", "1.00", kMunicipio, "Carapicuiba",
                                                                        registros);
              servida->Cidade().Prefeitura().GuardarUltimas(100);
              return servida;
            }};
  }
};

}  // namespace orvo::monitor::teste
