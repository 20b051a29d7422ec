// The readers of rows whose departures are edits of the ABRASF 2.0x reader's groups: each row's
// provider, as the catalogue makes it, reads a returned NFS-e in its city's shape; the family's
// reader, without the row's edits, does not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"

namespace orvo::nfse::teste {
namespace {

// A returned NFS-e of number 5 whose "InfNfse" holds AInfNfse and whose "Nfse" holds ANfse after it.
std::string NfseDevolvida(const std::string& AInfNfse, const std::string& ANfse = "") {
  return std::string("<CompNfse xmlns=\"") + kNsAbrasf2 + "\"><Nfse><InfNfse><Numero>5</Numero>" + AInfNfse +
         "</InfNfse>" + ANfse + "</Nfse></CompNfse>";
}

TEST(LeituraDasLinhas, EachRowReadsItsCitysShapeWhereTheFamilyDoesNot) {
  struct Caso {
    const char* nome;
    TnfseProvedor provedor;
    TVersaoNFSe versao;
    std::string xml;
    std::function<std::string(const TNFSe&)> lido;
    const char* daLinha;
    const char* daFamilia;
  };
  const Caso casos[] = {
      {"ISSe 2.01: the IBS/CBS group beside InfNfse", TnfseProvedor::proISSe, TVersaoNFSe::ve201,
       NfseDevolvida("", "<IBSCBS><cLocalidadeIncid>3550308</cLocalidadeIncid></IBSCBS>"),
       [](const TNFSe& n) { return std::to_string(n.infNFSe.IBSCBS.cLocalidadeIncid); }, "3550308", "0"},
      {"Libre 2.04: the issuer's document in Prestador, not in PrestadorServico", TnfseProvedor::proLibre,
       TVersaoNFSe::ve204,
       NfseDevolvida("<PrestadorServico><CpfCnpj><Cnpj>1</Cnpj></CpfCnpj><RazaoSocial>Libre</RazaoSocial>"
                     "</PrestadorServico><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                     "<InscricaoMunicipal>77</InscricaoMunicipal></Prestador>"),
       [](const TNFSe& n) {
         return n.Prestador.RazaoSocial + " " + n.Prestador.IdentificacaoPrestador.CpfCnpj + " " +
                n.Prestador.IdentificacaoPrestador.InscricaoMunicipal;
       },
       "Libre 11222333000181 77", "Libre 1 "},
  };
  rtl::TMemIniFile municipios;
  municipios.SetText(kMunicipiosAbrasf);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TOrvoNFSeX nfse;
    nfse.SetProvedor(c.provedor, c.versao);
    TNFSe daLinha;
    auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    ASSERT_NE(provedor, nullptr);
    std::unique_ptr<TNFSeRClass> leitor = provedor->InstanciarLeitorXml(daLinha);
    leitor->IniParams = &municipios;
    leitor->Arquivo = c.xml;
    leitor->LerXml();
    EXPECT_EQ(c.lido(daLinha), c.daLinha);

    TNFSe daFamilia;
    TNFSeR_ABRASFv2 familia(*nfse.Provider());
    familia.NFSe = &daFamilia;
    familia.IniParams = &municipios;
    familia.Arquivo = c.xml;
    familia.LerXml();
    EXPECT_EQ(c.lido(daFamilia), c.daFamilia) << "the case shows the row's edit";
  }
}

}  // namespace
}  // namespace orvo::nfse::teste
