// The municipality of an address in the NFS-e the ABRASF providers return: every one of their
// schemas types it as a number (tsCodigoMunicipioIbge, ISSNet's and Ginfes' "Cidade" too), so a
// text that is none, a city's name among them, stops each provider's reader naming the group, the
// element and the text, never an address of no municipality; a code reads with its name from the
// table.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "nfse/abrasf/nfse_abrasf_v1_test_support.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {

// A returned NFS-e of number 5 in the namespace ANs whose issuer's address holds AEndereco.
std::string NfseComEndereco(const char* ANs, const std::string& AEndereco) {
  return std::string("<CompNfse xmlns=\"") + ANs + "\"><Nfse><InfNfse><Numero>5</Numero><PrestadorServico>"
         "<RazaoSocial>Prestadora</RazaoSocial><Endereco><Endereco>Rua A</Endereco>" + AEndereco +
         "</Endereco></PrestadorServico></InfNfse></Nfse></CompNfse>";
}

struct Provedor {
  const char* nome;
  TnfseProvedor provedor;
  TVersaoNFSe versao;
  const char* ns;
  const char* elemento;  // the element of the address's municipality
};

constexpr Provedor kProvedores[] = {
    {"Ginfes 3.00", TnfseProvedor::proGinfes, TVersaoNFSe::ve100, kNsAbrasf1, "CodigoMunicipio"},
    {"ISSNet 1.00", TnfseProvedor::proISSNet, TVersaoNFSe::ve100, kNsAbrasf1, "Cidade"},
    {"Betha 2.02", TnfseProvedor::proBetha, TVersaoNFSe::ve202, kNsAbrasf2, "CodigoMunicipio"},
    {"WebISS 2.02", TnfseProvedor::proWebISS, TVersaoNFSe::ve202, kNsAbrasf2, "CodigoMunicipio"},
    {"Giss 2.04", TnfseProvedor::proGiss, TVersaoNFSe::ve204, kNsAbrasf2, "CodigoMunicipio"},
};

TNFSe LerDoProvedor(const Provedor& p, const std::string& AXml) {
  rtl::TMemIniFile municipios;
  municipios.SetText(kMunicipiosAbrasf);
  TOrvoNFSeX nfse;
  nfse.SetProvedor(p.provedor, p.versao);
  auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
  if (provedor == nullptr) throw std::runtime_error(std::string("sem provedor ") + p.nome);
  TNFSe nota;
  std::unique_ptr<TNFSeRClass> leitor = provedor->InstanciarLeitorXml(nota);
  leitor->IniParams = &municipios;
  leitor->Arquivo = AXml;
  leitor->LerXml();
  return nota;
}

TEST(MunicipioDoEndereco, ACodeThatIsNoNumberStopsEveryAbrasfProvidersReader) {
  for (const Provedor& p : kProvedores) {
    SCOPED_TRACE(p.nome);
    const auto endereco = [&p](const std::string& codigo) {
      return std::string("<") + p.elemento + ">" + codigo + "</" + p.elemento + "><Uf>SP</Uf>";
    };
    for (const char* codigo : {"Sao Paulo", "35503O8", "3550308-SP"}) {
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerDoProvedor(p, NfseComEndereco(p.ns, endereco(codigo))); }),
                std::string("Campo <Endereco/") + p.elemento + "> com conteúdo inválido: \"" + codigo + "\"")
          << codigo;
    }
    const TNFSe lida = LerDoProvedor(p, NfseComEndereco(p.ns, endereco("3550308")));
    EXPECT_EQ(lida.Prestador.Endereco.CodigoMunicipio, "3550308");
    EXPECT_EQ(lida.Prestador.Endereco.xMunicipio, "Sao Paulo");
    // No municipality given is none, not a failure.
    const TNFSe sem = LerDoProvedor(p, NfseComEndereco(p.ns, "<Uf>SP</Uf>"));
    EXPECT_EQ(sem.Prestador.Endereco.xMunicipio, "");
  }
}

}  // namespace
}  // namespace orvo::nfse::teste
