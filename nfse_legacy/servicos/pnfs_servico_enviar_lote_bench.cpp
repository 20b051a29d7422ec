// nfse_legacy/servicos/pnfs_servico_enviar_lote_bench.cpp — a batch of 50 signed ABRASF 2.04 RPS
// built, signed and checked against its schema as the batch generator does it (no network).
#include <benchmark/benchmark.h>

#include <string>

#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servico_enviar_lote.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

void BM_GerarLote50RpsAssinadoEValidado(benchmark::State& state) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "Cidades.ini", "[5103403]\nProvedor=Abacov2\nNome=Cuiaba\nUF=MT\n");
  testing::WriteFileBytes(
      dir / "Abacov2.ini",
      "[Geral]\nVersaoSoap=1.1\nIdentificador=Id\n[XML]\nVersaoXML=2.00\nVersaoDados=2.04\n"
      "NameSpace=http://www.abrasf.org.br/nfse.xsd\n[Schemas]\nValidar=1\nServicoEnviar=nfse_v2-04.xsd\n"
      "[SoapAction]\nRecepcionar=http://nfse.abrasf.org.br/RecepcionarLoteRps\n[URL_H]\n"
      "RecepcaoLoteRPS=https://127.0.0.1:1/nfse\n[URL_P]\nRecepcaoLoteRPS=https://127.0.0.1:1/nfse\n"
      "[Recepcionar]\nTexto1=<e><![CDATA[%DadosMsg%]]></e>\n[Assinar]\nRPS=1\nLote=1\nURI=1\n");
  TOrvoNFSe nfse;
  TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().PathIniCidades = dir.path().string();
  c.Geral().PathIniProvedor = dir.path().string();
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.Certificados().SetArquivoPFX((testing::TestPkiDir() / "company.pfx").string());
  c.Certificados().SetSenha("1234");
  c.Arquivos().SetPathSchemas((testing::SharedDataDir() / "schemas/nfse-providers/abrasf-2.04").string());
  c.Arquivos().SetPathSalvar((dir / "salvos").string());
  c.Geral().Salvar = false;
  c.WebServices().Salvar = false;
  c.Arquivos().Salvar = false;
  c.Geral().Emitente.CNPJ = "11222333000181";
  c.Geral().Emitente.InscMun = "12345";
  c.Geral().Emitente.RazSocial = "Empresa Teste";
  c.Geral().SetCodigoMunicipio(5103403);
  for (int i = 0; i < 50; ++i) {
    NotaFiscal& n = nfse.NotasFiscais().Add();
    teste::PreencherNotaCompletaAbrasf2(n.NFSe());
    n.NFSe().Servico.Valores.DescontoCondicionado = 0;
    n.NFSe().IntermediarioServico = TIdentificacaoIntermediarioServico();
    n.NFSe().IdentificacaoRps.Numero = std::to_string(1000 + i);
    n.Assinar(true);
  }
  TNFSeGerarLoteRPS gerador(&nfse, nfse.NotasFiscais());
  gerador.SetNumeroLote("1");
  for (auto _ : state) benchmark::DoNotOptimize(gerador.Executar());
  if (gerador.DadosMsg().find("</Signature></EnviarLoteRpsEnvio>") == std::string::npos)
    state.SkipWithError("the batch was not signed");
}
BENCHMARK(BM_GerarLote50RpsAssinadoEValidado)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::nfse_legacy
