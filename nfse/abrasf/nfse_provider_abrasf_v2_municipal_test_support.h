// nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h — what the tests and the benchmark
// of the ABRASF 2.0x provider share: a municipal provider's shape (the layout's writer and reader,
// the client given by the subclass), and what the benchmarks of the layout's members share (the
// component signing with its test certificate, a plain RPS).
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {

class TProvedorAbrasf2SoEmissao : public TOrvoNFSeProviderABRASFv2 {
 public:
  using TOrvoNFSeProviderABRASFv2::TOrvoNFSeProviderABRASFv2;

  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    auto escritor = TNFSeWClass::Criar<TNFSeW_ABRASFv2>(*this);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override {
    auto leitor = std::make_unique<TNFSeR_ABRASFv2>(*this);
    leitor->NFSe = &ANFSe;
    return leitor;
  }
};

// A component of a benchmark: the layout version, the issuer of the shared data's test certificate
// (valid until 2028: the caller pins the clock), signing with OpenSSL and libxml2, no file saved
// (only the message is measured), the schemas read from AEsquemas itself.
inline void PrepararComponenteDaBancada(TOrvoNFSeX& AComponente, TVersaoNFSe AVersao,
                                        const std::filesystem::path& ADados, const std::filesystem::path& AEsquemas) {
  auto& c = AComponente.Configuracoes();
  c.Geral().SetVersao(AVersao);
  c.Geral().Emitente.CNPJ = "06157250000116";
  c.Geral().Emitente.InscMun = "12345";
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.Geral().MontarPathSchema = false;
  c.Arquivos().Salvar = false;
  c.Arquivos().SetPathSchemas(AEsquemas.string() + "/");
  c.Certificados().SetSenha("minhasenha");
  c.Certificados().SetArquivoPFX(
      (ADados / "signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx").string());
}

// A plain RPS of the benchmarks, of the certificate's issuer.
inline void PreencherRpsDaBancada(TNFSe& n, int numero) {
  n.IdentificacaoRps.Numero = std::to_string(numero);
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  n.DataEmissao = rtl::EncodeDateTime(2026, 12, 14, 10, 30, 0, 0);
  n.Competencia = rtl::EncodeDate(2026, 12, 1);
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.ValorIss = 20;
  n.Servico.Valores.Aliquota = 0.02;
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  n.Servico.ItemListaServico = "0107";
  n.Servico.Discriminacao = "Suporte tecnico;Dezembro";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
  n.Servico.MunicipioIncidencia = 3550308;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "06157250000116";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "11144477735";
  n.Tomador.RazaoSocial = "Maria da Silva";
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  n.IncentivadorCultural = TnfseSimNao::snNao;
}

}  // namespace orvo::nfse::teste
