// nfse_legacy/danfse/pnfs_danfse_test_support.h — what the tests of the older component's DANFSe
// share: a pinned clock, a hand-written ABRASF 2.0x NFS-e (optionally cancelled) read into the
// component's note list by the ABRASF reader, and the component linked to a DANFSe printer that
// writes its PDF files into a scratch folder and prints into a recording print sink.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/danfse/pnfs_danfse_rl_class.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy::teste_danfse {

// The printing date on the forms, pinned for the test's life.
struct RelogioDoDANFSe {
  rtl::TLocalClock anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2023, 12, 14, 9, 8, 7, 0); });
  ~RelogioDoDANFSe() { rtl::SetLocalClock(anterior); }
};

// What a hand-written NFS-e of the tests varies.
struct NotaDoDANFSe {
  std::string numero = "88";
  std::string serie = "K";
  std::string competencia = "2023-11-30";
  std::string discriminacao = "Manutenção preventiva do forno industrial e troca de resistências";
  std::string outrasInformacoes = "Pedido 4411;Entrega em 3 dias";
  std::string cancelamento;  // the cancellation's date-time, none when empty
};

// An ABRASF 2.04 NFS-e with every block the portrait form prints.
inline std::string NFSeAbrasf2(const NotaDoDANFSe& n = {}) {
  std::string xml =
      "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"NF" + n.numero + "\"><Numero>" + n.numero +
      "</Numero><CodigoVerificacao>AB12CD34</CodigoVerificacao><DataEmissao>2023-11-30T14:35:20</DataEmissao>"
      "<NfseSubstituida>71</NfseSubstituida>"
      "<OutrasInformacoes>" + n.outrasInformacoes + "</OutrasInformacoes>"
      "<ValoresNfse><BaseCalculo>1500.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>30.00</ValorIss>"
      "<ValorLiquidoNfse>1440.25</ValorLiquidoNfse></ValoresNfse>"
      "<PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
      "<InscricaoMunicipal>445566</InscricaoMunicipal></IdentificacaoPrestador>"
      "<RazaoSocial>Oficina Vestrel Serviços Ltda</RazaoSocial><NomeFantasia>Oficina Vestrel</NomeFantasia>"
      "<Endereco><Endereco>Rua das Palmeiras</Endereco><Numero>120</Numero><Complemento>Sala 2</Complemento>"
      "<Bairro>Centro</Bairro><CodigoMunicipio>4209102</CodigoMunicipio><Uf>SC</Uf><Cep>89201000</Cep></Endereco>"
      "<Contato><Telefone>4733334444</Telefone><Email>fiscal@vestrel.com.br</Email></Contato></PrestadorServico>"
      "<OrgaoGerador><CodigoMunicipio>4209102</CodigoMunicipio><Uf>SC</Uf></OrgaoGerador>"
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"D" + n.numero + "\">"
      "<Rps><IdentificacaoRps><Numero>55</Numero><Serie>" + n.serie + "</Serie><Tipo>1</Tipo></IdentificacaoRps>"
      "<DataEmissao>2023-11-30</DataEmissao><Status>1</Status></Rps>"
      "<Competencia>" + n.competencia + "</Competencia>"
      "<Servico><Valores><ValorServicos>1500.00</ValorServicos><ValorDeducoes>0.00</ValorDeducoes>"
      "<ValorPis>9.75</ValorPis><ValorCofins>45.00</ValorCofins><ValorInss>0.00</ValorInss><ValorIr>0.00</ValorIr>"
      "<ValorCsll>5.00</ValorCsll><ValorIss>30.00</ValorIss><Aliquota>2.00</Aliquota>"
      "<DescontoIncondicionado>0.00</DescontoIncondicionado></Valores><IssRetido>2</IssRetido>"
      "<ItemListaServico>14.01</ItemListaServico><CodigoCnae>3314710</CodigoCnae>"
      "<CodigoTributacaoMunicipio>140101</CodigoTributacaoMunicipio>"
      "<Discriminacao>" + n.discriminacao + "</Discriminacao>"
      "<CodigoMunicipio>4209102</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS>"
      "<MunicipioIncidencia>4209102</MunicipioIncidencia></Servico>"
      "<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>445566</InscricaoMunicipal>"
      "</Prestador>"
      "<TomadorServico><IdentificacaoTomador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
      "<InscricaoMunicipal>778899</InscricaoMunicipal></IdentificacaoTomador>"
      "<RazaoSocial>Padaria Pão Quente Ltda</RazaoSocial><Endereco><Endereco>Av. Brasil</Endereco>"
      "<Numero>900</Numero><Complemento>Loja 3</Complemento><Bairro>América</Bairro>"
      "<CodigoMunicipio>4209102</CodigoMunicipio><Uf>SC</Uf><Cep>89204100</Cep></Endereco>"
      "<Contato><Telefone>47999887766</Telefone><Email>compras@paoquente.com.br</Email></Contato>"
      "</TomadorServico><RegimeEspecialTributacao>1</RegimeEspecialTributacao>"
      "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
      "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>";
  if (!n.cancelamento.empty())
    xml += "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento><CodigoCancelamento>1</CodigoCancelamento>"
           "</InfPedidoCancelamento></Pedido><DataHora>" + n.cancelamento + "</DataHora></Confirmacao>"
           "</NfseCancelamento>";
  return xml + "</CompNfse>";
}

// The component linked to the printer; PDF files go to a scratch folder, print jobs to a
// recording sink with one queue. Paper breaks lines at the provider file's ";", PDF at the
// monitor's "|".
class DANFSeLegadoTeste : public ::testing::Test {
 protected:
  DANFSeLegadoTeste() {
    danfse.SetOrvoNFSe(&nfse);
    danfse.MostraPreview = false;
    danfse.SetPathPDF(pasta.path().string());
    danfse.Sistema.clear();
    nfse.Configuracoes().Geral().ConfigGeral.QuebradeLinha = ";";
    nfse.Configuracoes().WebServices().QuebradeLinha = "|";
    sink.Queues = {"Padrao"};
  }

  // The NFS-e read by the provider's reader (ABRASF 2.0x unless said) into a new note of the list.
  TNFSe& LerXml(const std::string& xml, TnfseSimNao producao = snSim, TnfseProvedor provedor = proWebISSv2) {
    NotaFiscal& nota = nfse.NotasFiscais().Add();
    TNFSeR leitor(nota.NFSe());
    leitor.Provedor = provedor;
    leitor.Producao = producao;
    leitor.Leitor.Arquivo = xml;
    EXPECT_TRUE(leitor.LerXml());
    return nota.NFSe();
  }
  TNFSe& Ler(const NotaDoDANFSe& n = {}, TnfseSimNao producao = snSim) { return LerXml(NFSeAbrasf2(n), producao); }

  // A service item of the note.
  static TItemServicoCollectionItem& Item(TNFSe& nota, const std::string& descricao, double quantidade,
                                          double unitario, double total) {
    TItemServicoCollectionItem& i = *nota.Servico.ItemServico.Add();
    i.Descricao = descricao;
    i.Quantidade = quantidade;
    i.ValorUnitario = unitario;
    i.ValorTotal = total;
    return i;
  }

  // The text of a page of a PDF file, as poppler reads it.
  static std::string TextoDoPDF(const std::string& arquivo, int pagina = 1) {
    return report::testing::PageText(arquivo, pagina);
  }
  // The PDF bytes written to a file of the scratch folder, and its name.
  std::string EmArquivo(const std::string& pdf, const std::string& nome) const {
    orvo::testing::WriteFileBytes(pasta / nome, pdf);
    return (pasta / nome).string();
  }

  RelogioDoDANFSe relogio;
  orvo::testing::TempDir pasta;
  TOrvoNFSe nfse;
  TOrvoNFSeDANFSeRL danfse;
  report::RecordingPrintSink sink;
  report::ScopedPrintSink vigente{sink};
};

}  // namespace orvo::nfse_legacy::teste_danfse
