// The NFS-e of a city served by ISSFortaleza on one machine, as a user tries it with the README:
// the local homologation service (the program of `make sefaz-teste`, run with --configurar on the
// monitor's program folder), the municipality and the asynchronous send set in the monitor's
// settings, and the monitor program started after it. The README's example RPS goes out as a
// signed batch in Fortaleza's operation element (the header and the batch escaped), its situation
// and the batch are queried and the NFS-e saved; the same RPS again is refused by the city; the
// note is found by its RPS and by its number through the NFS-e component.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/issfortaleza/cidade_issfortaleza_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::nfse::teste::CidadeFortaleza;
using orvo::testing::ReadFileBytes;

class NFSeFortalezaHomologacaoPrograma : public LoteAbrasf1NaHomologacao {
 protected:
  void SetUp() override { Iniciar(CidadeFortaleza::kCodigoIBGE); }
};

TEST_F(NFSeFortalezaHomologacaoPrograma, TheReadmeExampleIsIssuedAndRefusedAgain) {
  EXPECT_EQ(ReadFileBytes(servico.Exemplo("nfse-fortaleza-exemplo.ini")), FormularioDoLeiame("nfse-fortaleza.ini"));

  const std::string resposta = Enviar("nfse-fortaleza.ini");
  ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log() << servico.Saida();
  EXPECT_FALSE(Valor(resposta, "Protocolo").empty()) << resposta;
  EXPECT_EQ(Valor(resposta, "Numero"), "1") << resposta;
  const std::string arquivo = Valor(resposta, "Arquivo");
  ASSERT_TRUE(fs::exists(monitor / arquivo)) << resposta;
  // The taker's name came through the escaped carriers unchanged.
  EXPECT_NE(ReadFileBytes(monitor / arquivo).find("Ana Lima &amp; Filhos"), std::string::npos);

  // The same RPS again: the city refuses the batch, with its own code.
  const std::string duplicado = Enviar("nfse-fortaleza.ini");
  EXPECT_EQ(Valor(duplicado, "Sucesso"), "0") << duplicado;
  EXPECT_EQ(Valor(duplicado, "Codigo"), nfse::teste::abrasf1_cidade::kRpsJaConvertido) << duplicado;

  // At the city, through the NFS-e component of another program of the shop: the note by its RPS
  // and by its number.
  nfse::TOrvoNFSeX componente;
  PrepararComponente(componente, CidadeFortaleza::kCodigoIBGE);
  componente.ConsultarNFSePorRps("81", "F", "1");
  ASSERT_EQ(componente.NotasFiscais().Count(), 1);
  EXPECT_EQ(componente.NotasFiscais().Items(0)->NFSe().Numero, "1");
  componente.NotasFiscais().Clear();
  componente.ConsultarNFSePorNumero("1");
  ASSERT_EQ(componente.NotasFiscais().Count(), 1);
  EXPECT_EQ(componente.NotasFiscais().Items(0)->NFSe().IdentificacaoRps.Numero, "81");
}

}  // namespace
}  // namespace orvo::monitor::teste
