// nfse/danfse/danfse_test_support.h — what the tests of the DANFSe share: a pinned clock, a fully
// filled note (provider, taker, values, service codes, address link), and an NFS-e component with
// the tests' provider bound to a DANFSe printer that writes its PDF files into a scratch folder
// and prints into a recording print sink.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "nfse/danfse/nfse_danfse_rl.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste_danfse {

// The printing date on the forms, pinned for the test's life.
struct RelogioFixo {
  rtl::TLocalClock anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 9, 8, 7, 0); });
  ~RelogioFixo() { rtl::SetLocalClock(anterior); }
};

inline constexpr const char* kLink = "https://nfse.joinville.sc.gov.br/consulta?numero=123&codigo=AB12CD34";

// An issued note with every block the portrait form prints filled.
inline TNFSe NotaCompleta(const std::string& numero = "123") {
  TNFSe n;
  n.Numero = numero;
  n.CodigoVerificacao = "AB12CD34";
  n.DataEmissao = rtl::EncodeDateTime(2026, 12, 10, 14, 35, 20, 0);
  n.Competencia = rtl::EncodeDate(2026, 12, 1);
  n.IdentificacaoRps.Numero = "55";
  n.IdentificacaoRps.Serie = "A1";
  n.NfseSubstituida = "98";
  n.Link = kLink;
  n.OutrasInformacoes = "Pedido 4411;Entrega em 3 dias";
  n.InformacoesComplementares = "Obrigado pela preferência";
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresaMunicipal;
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.OptanteSimplesNacional = TnfseSimNao::snSim;
  n.IncentivadorCultural = TnfseSimNao::snNao;

  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = "Oficina Vestrel Serviços Ltda";
  p.NomeFantasia = "Oficina Vestrel";
  p.IdentificacaoPrestador.CpfCnpj = "12345678000195";
  p.IdentificacaoPrestador.InscricaoMunicipal = "445566";
  p.IdentificacaoPrestador.InscricaoEstadual = "254123456";
  p.Endereco.Endereco = "Rua das Palmeiras";
  p.Endereco.Numero = "120";
  p.Endereco.Complemento = "Sala 2";
  p.Endereco.Bairro = "Centro";
  p.Endereco.xMunicipio = "Joinville";
  p.Endereco.UF = "SC";
  p.Endereco.CEP = "89201000";
  p.Contato.Telefone = "4733334444";
  p.Contato.Email = "fiscal@vestrel.com.br";

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = "Padaria Pão Quente Ltda";
  t.IdentificacaoTomador.CpfCnpj = "11222333000181";
  t.IdentificacaoTomador.InscricaoMunicipal = "778899";
  t.Endereco.Endereco = "Av. Brasil";
  t.Endereco.Numero = "900";
  t.Endereco.Bairro = "América";
  t.Endereco.CEP = "89204100";
  t.Endereco.xMunicipio = "Joinville";
  t.Endereco.UF = "SC";
  t.Endereco.Complemento = "Loja 3";
  t.Contato.Telefone = "47999887766";
  t.Contato.Email = "compras@paoquente.com.br";

  TDadosServico& s = n.Servico;
  s.Discriminacao = "Manutenção preventiva do forno industrial e troca de resistências";
  s.ItemListaServico = "14.01";
  s.xItemListaServico = "Lubrificação, limpeza, lustração, revisão, carga e recarga";
  s.CodigoCnae = "3314710";
  s.MunicipioPrestacaoServico = "Joinville";
  s.MunicipioIncidencia = 4209102;
  s.xMunicipioIncidencia = "Joinville";
  TValores& v = s.Valores;
  v.ValorServicos = 1500;
  v.ValorDeducoes = 0;
  v.BaseCalculo = 1500;
  v.Aliquota = 2;
  v.ValorIss = 30;
  v.ValorPis = 9.75;
  v.ValorCofins = 45;
  v.ValorLiquidoNfse = 1500;
  v.ValorTotalNotaFiscal = 1500;
  v.IssRetido = TnfseSituacaoTributaria::stNormal;
  return n;
}

// The text without its blanks and line breaks: pdftotext spaces a caption and its value by their
// places on the page.
inline std::string SemBrancos(std::string texto) {
  std::erase_if(texto, [](char c) { return c == ' ' || c == '\n'; });
  return texto;
}

// A new form of that layout for the note, laid out: its fields hold what the handlers wrote.
template <class F>
F& PrepararFormulario(std::unique_ptr<F>& form, const TNFSe& nota, TOrvoNFSeXDANFSeRL& danfse,
                      const std::string& quebra = ";") {
  form = std::make_unique<F>();
  form->fpNFSe = &nota;
  form->fpDANFSe = &danfse;
  form->QuebradeLinha(quebra);
  form->RLNFSe.Prepare();
  return *form;
}

// A service item of the note.
inline void AdicionarItem(TNFSe& n, const std::string& descricao, double quantidade, double unitario,
                          const std::string& codigo = "14.01",
                          const std::string& descricaoCodigo = "Lubrificação, limpeza, lustração") {
  TItemServicoCollectionItem& i = *n.Servico.ItemServico.New();
  i.Descricao = descricao;
  i.Quantidade = quantidade;
  i.ValorUnitario = unitario;
  i.ValorTotal = quantidade * unitario;
  i.BaseCalculo = i.ValorTotal;
  i.ValorISS = i.ValorTotal * 0.02;
  i.ItemListaServico = codigo;
  i.xItemListaServico = descricaoCodigo;
}

// The NFS-e component with the tests' provider, bound to the DANFSe printer; PDF files go to a
// scratch folder, print jobs to a recording sink with one queue.
class DANFSeTeste : public ::testing::Test {
 protected:
  DANFSeTeste() {
    componente.DefinirProvider(provedor);
    danfse.SetOrvoNFSe(&componente);
    danfse.MostraPreview = false;
    danfse.SetPathPDF(pasta.path().string());
    sink.Queues = {"Padrao"};
  }

  TNFSe& Carregar(const TNFSe& nota) {
    TNFSe& n = componente.NotasFiscais().New()->NFSe();
    n = nota;
    return n;
  }
  // A declaration made by another system (the shared samples' "dps_example.xml"), read as it
  // came into a new note of the list; nullptr, with the test failed, when it cannot be read.
  TNFSe* CarregarDeclaracaoDeOutroSistema() {
    const auto caminho = orvo::testing::SharedDataDir() / "samples" / "nfse" / "nfse-php" / "dps_example.xml";
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo) {
      ADD_FAILURE() << "dps_example.xml not found at " << caminho;
      return nullptr;
    }
    TNFSe& nota = componente.NotasFiscais().New()->NFSe();
    TNFSeR_PadraoNacional leitor(*provedor);
    leitor.NFSe = &nota;
    leitor.Arquivo.assign(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
    if (!leitor.LerXml()) {
      ADD_FAILURE() << "dps_example.xml not read";
      return nullptr;
    }
    return &nota;
  }
  std::string Arquivo(const std::string& nome) const { return (pasta / nome).string(); }
  // The PDF bytes written to a file, for poppler.
  std::string EmArquivo(const std::string& pdf, const std::string& nome) const {
    orvo::testing::WriteFileBytes(pasta / nome, pdf);
    return Arquivo(nome);
  }
  // The text of each page of the note's PDF, as poppler reads it.
  std::string TextoDoPDF(const TNFSe& nota, int pagina = 1) {
    std::string pdf;
    danfse.ImprimirDANFSePDF(pdf, &nota);
    return report::testing::PageText(EmArquivo(pdf, "texto.pdf"), pagina);
  }

  RelogioFixo relogio;
  orvo::testing::TempDir pasta;
  TOrvoNFSeX componente;
  std::shared_ptr<teste::TProvedorDeTeste> provedor = TOrvoNFSeXProvider::Criar<teste::TProvedorDeTeste>(&componente);
  TOrvoNFSeXDANFSeRL danfse;
  report::RecordingPrintSink sink;
  report::ScopedPrintSink vigente{sink};
};

}  // namespace orvo::nfse::teste_danfse
