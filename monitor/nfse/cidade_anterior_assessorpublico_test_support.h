// monitor/nfse/cidade_anterior_assessorpublico_test_support.h — the older NFS-e component's
// Assessor Público city in the local homologation service: Araçatuba/SP on Assessor Público's own
// layout (ISSOnline), reached through the shipped city list and the shipped provider file
// "AssessorPublico.ini", served as strictly as Assessor Público's service
// (nfse/providers/assessorpublico/cidade_assessorpublico_test_support.h: the one SOAP 1.1 operation
// Nfse.Execute with the operation's number, the user and the MD5 digest of the password, each NOTA
// checked element by element against the layout, a wrong login, an issuer it does not know and an
// RPS it issued before refused as "INCONSISTENCIA", notes numbered from 501 and kept across
// restarts, each carrying the data of its RPS) on the one address the city list names for every
// operation. The batch is asynchronous: the send answers its protocol, the batch query by the batch
// number answers the notes.
#pragma once

#include <filesystem>
#include <memory>

#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"
#include "nfse/providers/assessorpublico/cidade_assessorpublico_test_support.h"

namespace orvo::monitor::teste {

struct CidadeAnteriorAssessorPublico {
  using Cidade = nfse::teste::CidadeAssessorPublicoDeTeste;
  static constexpr const char* kMunicipio = "3502804";
  static constexpr const char* kRegistros = "nfse-anterior-assessorpublico";
  static constexpr const char* kExemplo = "nfse-anterior-assessorpublico-exemplo.ini";
  // The city's refusal of an RPS it issued before (its message: the layout's refusals carry no code).
  static constexpr const char* kRpsJaInformado = Cidade::kRpsJaInformado;
  static constexpr const char* kSenha = Cidade::kSenha;
  // An RPS of the test company (the registration the city knows) in Araçatuba, in the NFS-e INI
  // form, with the web-service login the city gave it.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "UsuarioWeb=loja.assessor\r\nSenhaWeb=assessor-homologacao-4\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\nCodMun=3502804\r\nUF=SP\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=3502804\r\nUF=SP\r\nCEP=16010000\r\nEmail=c@exemplo.com\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3502804\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  static LinhaCidadeAnterior Linha() {
    return {.municipio = kMunicipio,
            .nome = "Aracatuba/SP",
            .provedor = "AssessorPublico",
            .leiaute = "Assessor Publico 1.00",
            .esquemas = "",
            .exemplo = kExemplo,
            .registros = kRegistros,
            .metodoEnvio = "1",
            .formulario = kFormulario,
            .servir = [](const std::filesystem::path& registros) -> std::unique_ptr<CidadeAnteriorServida> {
              auto servida = std::make_unique<CidadeAnteriorDe<Cidade>>(
                  [](Cidade& c) { return c.Prefeitura().UrlSemCertificado(Cidade::kCaminho); }, registros);
              servida->Cidade().Prefeitura().GuardarUltimas(100);
              return servida;
            }};
  }
};

}  // namespace orvo::monitor::teste
