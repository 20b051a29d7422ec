// ecf/orvo_ecf_relatorios_paf.cpp — the reports the point-of-sale regulation (PAF-ECF) asks the
// sales program to print on the fiscal printer: payment methods of a period, DAVs issued, the
// program's identification and its configuration parameters. Each is a list of lines with the
// formatting tags, printed as one managerial report.
#include <filesystem>
#include <vector>

#include "ecf/orvo_ecf.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "foundation/util_math.h"

namespace orvo::ecf {

namespace relatorios_paf {

std::string Maiusculas(const std::string& texto) { return rtl::Utf8UpperCase(texto); }

// Adds the entry to the list, or its total to the entry of the same day, description and document
// type (the type compared only when asked).
void Acumular(TOrvoECFFormasPagamento& lista, const TOrvoECFFormaPagamento& forma, bool comTipo) {
  for (TOrvoECFFormaPagamento* f : lista)
    if (f->Data == forma.Data && Maiusculas(f->Descricao) == Maiusculas(forma.Descricao) &&
        (!comTipo || Maiusculas(f->TipoDoc) == Maiusculas(forma.TipoDoc))) {
      f->Total += forma.Total;
      return;
    }
  auto* nova = new TOrvoECFFormaPagamento();
  nova->Data = forma.Data;
  nova->Descricao = forma.Descricao;
  nova->Total = forma.Total;
  nova->TipoDoc = forma.TipoDoc;
  lista.Add(nova);
}

std::string Valor(const char* mascara, double valor) { return rtl::Format(mascara, {valor}); }

std::string NomeSemPasta(const std::string& arquivo) {
  std::string nome = arquivo;
  for (char& c : nome)
    if (c == '\\') c = '/';
  return std::filesystem::path(nome).filename().string();
}

// The last line of a parameter item: padded with dots, then the flag.
std::string Marcado(const std::string& rotulo, int largura, bool ligado) {
  return foundation::CompletarADireita(rotulo, largura, U'.') + (ligado ? ": S" : ": N");
}

}  // namespace relatorios_paf

void TOrvoECF::PafMF_RelMeiosPagamento(TOrvoECFFormasPagamento& AFormasPagamento, const std::string& ATituloRelatorio,
                                       int32_t AIndiceRelatorio) {
  namespace rp = relatorios_paf;
  FNumSerieCache.clear();
  DoVerificaValorGT();
  const int32_t colunas = Colunas();
  const bool comTitulo = !rtl::Trim(ATituloRelatorio).empty();
  rtl::TStringList linhas;
  linhas.Add("");
  if (AIndiceRelatorio < 1) {
    linhas.Add("</linha_dupla>");
    linhas.Add("<ce>MEIOS DE PAGAMENTO</ce>");
    linhas.Add("</linha_dupla>");
    linhas.Add("");
  }
  if (comTitulo) linhas.Add(foundation::CompletarAoCentro(ATituloRelatorio, colunas));

  AFormasPagamento.Ordenar();
  TOrvoECFFormasPagamento porDia(true), totais(true);
  for (TOrvoECFFormaPagamento* f : AFormasPagamento) rp::Acumular(porDia, *f, true);
  porDia.Ordenar();

  double subtotal = 0;
  rtl::TDateTime dia = 0;
  auto blocoSubtotal = [&] {
    linhas.Add("</linha_simples>");
    linhas.Add(rp::Valor("Sub-Total                           %12.2n", subtotal));
    linhas.Add("");
    linhas.Add("");
    subtotal = 0;
  };
  auto cabecalhoDia = [&](rtl::TDateTime novo) {
    if (novo > 0) {
      linhas.Add("");
      linhas.Add("<n>DATA DE ACUMULAÇÃO: " + rtl::FormatDateTime("dd/mm/yyyy", novo) + "</n>");
    }
    linhas.Add("Identificação   Tipo                    Valor R$");
    linhas.Add(std::string(15, '-') + " " + std::string(19, '-') + " " + std::string(12, '-'));
  };
  for (TOrvoECFFormaPagamento* f : porDia) {
    if (f->Data != dia) {
      if (dia > 0) blocoSubtotal();
      cabecalhoDia(f->Data);
      dia = f->Data;
    }
    linhas.Add(foundation::CompletarADireita(f->Descricao, 15) + " " + foundation::CompletarADireita(f->TipoDoc, 19) +
               " " + rp::Valor("%12.2n", f->Total));
    rp::Acumular(totais, *f, true);
    subtotal += f->Total;
  }
  blocoSubtotal();

  linhas.Add("");
  linhas.Add(foundation::CompletarAoCentro("TOTAL GERAL", colunas));
  if (comTitulo) linhas.Add(foundation::CompletarAoCentro(ATituloRelatorio, colunas));
  linhas.Add("");
  linhas.Add("Identificação                           Valor R$");
  linhas.Add(std::string(27, '-') + " " + std::string(20, '-'));

  // One line per payment description over all days and document types.
  porDia.Clear();
  totais.Ordenar();
  for (TOrvoECFFormaPagamento* f : totais) {
    f->Data = 0;
    rp::Acumular(porDia, *f, false);
  }
  porDia.Ordenar();
  double soma = 0;
  for (TOrvoECFFormaPagamento* f : porDia) {
    linhas.Add(foundation::CompletarADireita(f->Descricao, 27) + " " + rp::Valor("%20.2n", f->Total));
    soma += f->Total;
  }
  linhas.Add("</linha_simples>");
  linhas.Add(rp::Valor("TOTAL                %27.2n", soma));
  linhas.Add("");
  RelatorioGerencial(linhas, 1, AIndiceRelatorio);
}

void TOrvoECF::PafMF_RelDAVEmitidos(TOrvoECFDAVs& DAVsEmitidos, const std::string& TituloRelatorio,
                                    int32_t IndiceRelatorio) {
  const int32_t colunas = Colunas();
  rtl::TStringList linhas;
  linhas.Add("");
  if (IndiceRelatorio < 1) {
    linhas.Add("</linha_dupla>");
    linhas.Add("<ce>DAV EMITIDOS</ce>");
    linhas.Add("</linha_dupla>");
  }
  if (!rtl::Trim(TituloRelatorio).empty()) linhas.Add(foundation::CompletarAoCentro(TituloRelatorio, colunas));
  linhas.Add("NUMERO  TITULO  EMISSAO COO_DAV COO_CUP VL.TOTAL");
  linhas.Add("</linha_simples>");
  DAVsEmitidos.Ordenar();
  for (TOrvoECFDAV* dav : DAVsEmitidos) {
    linhas.Add(foundation::CompletarAEsquerda(dav->Numero, 13) + " " +
               foundation::CompletarADireita(dav->Titulo, colunas - 14));
    linhas.Add(rtl::FormatDateTime("dd/mm/yyyy", dav->DtEmissao) + " " + rtl::Format("%6.6d", {dav->COO_Dav}) + " " +
               rtl::Format("%6.6d", {dav->COO_Cupom}) + " R$ " +
               foundation::CompletarAEsquerda(foundation::FormatarNumeroBrasil(dav->Valor, ",#0.00"), colunas - 28));
  }
  linhas.Add("</linha_simples>");
  linhas.Add(rtl::Format("%d DAV listado(s)", {DAVsEmitidos.Count()}));
  RelatorioGerencial(linhas, 1, IndiceRelatorio);
}

void TOrvoECF::PafMF_RelIdentificacaoPafECF(TOrvoECFIdentificacaoPAF* IdentificacaoPaf, int32_t IndiceRelatorio) {
  namespace rp = relatorios_paf;
  FNumSerieCache.clear();
  DoVerificaValorGT();
  if (!IdentificacaoPaf) {
    if (FAAC) IdentificacaoPaf = FAAC->IdentificacaoPAF();
    if (!IdentificacaoPaf) throw EOrvoECFErro("IdentificacaoPaf não informado");
  }
  const TOrvoECFIdentificacaoPAF& id = *IdentificacaoPaf;
  rtl::TStringList linhas;
  linhas.Add("");
  if (IndiceRelatorio < 1) {
    linhas.Add("</linha_dupla>");
    linhas.Add("<ce>IDENTIFICACAO DO PAF-ECF</ce>");
    linhas.Add("</linha_dupla>");
    linhas.Add("");
  }
  linhas.Add("</linha_dupla>");
  linhas.Add("LAUDO NUMERO: <n>" + id.NumeroLaudo + "</n>");
  linhas.Add("EMISSÃO DO LAUDO: <n>" + rtl::FormatDateTime("dd/MM/yyyy", id.DataLaudo) + "</n>");
  linhas.Add("</linha_dupla>");
  linhas.Add("");
  linhas.Add("<n>EMPRESA DESENVOLVEDORA</n>");
  linhas.Add("</linha_simples>");
  linhas.Add("CNPJ........: " + id.Empresa.CNPJ());
  linhas.Add("Razao Social: " + id.Empresa.RazaoSocial);
  linhas.Add("Endereco....: " + id.Empresa.Endereco);
  linhas.Add("Cidade/UF...: " + id.Empresa.Cidade + "/" + id.Empresa.Uf);
  linhas.Add("CEP.........: " + id.Empresa.Cep);
  linhas.Add("Telefone....: " + id.Empresa.Telefone);
  linhas.Add("Contato.....: " + id.Empresa.Contato);
  linhas.Add("");
  linhas.Add("<n>IDENTIFICACAO DO PAF-ECF</n>");
  linhas.Add("</linha_simples>");
  linhas.Add("Nome Comerc.: " + id.Paf.Nome);
  linhas.Add("Versao......: " + id.Paf.Versao());
  linhas.Add("Princ. Exec.: " + id.Paf.PrincipalExe.Nome());
  linhas.Add("MD-5........: " + id.Paf.PrincipalExe.MD5());
  linhas.Add("");
  linhas.Add("<n>OUTROS ARQUIVOS UTILIZADOS</n>");
  linhas.Add("</linha_simples>");
  for (TOrvoECFArquivo* arquivo : id.OutrosArquivos) {
    linhas.Add(rp::NomeSemPasta(arquivo->Nome()));
    linhas.Add("MD-5: " + arquivo->MD5());
    linhas.Add("");
  }
  linhas.Add("");
  linhas.Add("<n>ARQ. LISTA AUTENTICADOS</n>");
  linhas.Add("</linha_simples>");
  linhas.Add(rp::NomeSemPasta(id.ArquivoListaAutenticados.Nome()));
  linhas.Add("MD-5: " + id.ArquivoListaAutenticados.MD5());
  linhas.Add("");
  linhas.Add("<n>VERSAO ER-PAF-ECF</n>");
  linhas.Add("</linha_simples>");
  linhas.Add("ER-PAF-ECF..: " + id.VersaoER);
  linhas.Add("");
  linhas.Add("<n>ECFS AUTORIZADOS</n>");
  linhas.Add("</linha_simples>");
  for (TOrvoAACECF* ecf : id.ECFsAutorizados) linhas.Add(ecf->NumeroSerie);
  RelatorioGerencial(linhas, 1, IndiceRelatorio);
}

namespace relatorios_paf {

void TituloParametros(rtl::TStringList& linhas) {
  linhas.Add("</linha_dupla>");
  linhas.Add("<ce>PARÂMETROS DE CONFIGURAÇÃO</ce>");
  linhas.Add("</linha_dupla>");
  linhas.Add("");
}

// One parameter item: its lines, the last one with the flag.
struct ItemParametro {
  const char* requisito;  // the requirement line before the item, or nullptr
  std::vector<const char*> linhas;
  bool TOrvoECFInfoPaf::*flag;
};

struct GrupoParametros {
  const char* titulo;
  std::vector<ItemParametro> itens;
};

const std::vector<GrupoParametros>& GruposParametros() {
  using P = TOrvoECFInfoPaf;
  static const std::vector<GrupoParametros> grupos = {
      {"<n>PARÂMETROS PARA NÃO CONCOMITÂNCIA</n>",
       {{"<n>Req IV</n>",
         {"ITEM 2: Realiza registros de pré-venda", "conforme definido no inciso II do art. 1º"},
         &P::RealizaPreVenda},
        {nullptr,
         {"ITEM 3: Emitir DAV, impresso em equip. não", "fiscal, conf. defin. no inciso III do art.1º"},
         &P::RealizaDAVNaoFiscal},
        {nullptr,
         {"ITEM 4: Emite DAV, impresso no ECF, como", "Relat. Ger.,conforme defin. no inciso", "III do art.1º"},
         &P::RealizaDAVECF},
        {nullptr, {"ITEM 6: Registro de lançamento de mesa ou", "conta de cliente"}, &P::RealizaLancamentoMesa},
        {"<n>Req VI</n>", {"ITEM 2: imprime o DAV conforme o modelo", "constante no Anexo II"}, &P::DAVConfAnexoII}}},
      {"<n>OFICINA DE CONSERTO</n>", {{"<n>Req. XLI</n>", {"ITEM 1: Emite DAV-OS para serviços"}, &P::RealizaDAVOS}}},
      {"<n>APLICAÇÕES ESPECIAIS</n>",
       {{"<n>Req. VII</n>", {"ITEM 20: Tabela de Indice Técnico", "de Producao"}, &P::IndiceTecnicoProd},
        {"<n>Req. XXXVII</n>", {"ITEM 1: Bar,Restaurante e Similares"}, &P::BarSimilarECFRestaurante},
        {"<n>Req. XXXVIII-A</n>", {"ITEM 1: Bar,Restaurante e Similar c/ balança"}, &P::BarSimilarBalanca},
        {"<n>Req. XXXIX</n>",
         {"ITEM 1: Usa impressora não fiscal no ambiente", "ambiente de produção"},
         &P::UsaImpressoraNaoFiscal},
        {"<n>Req. XL</n>", {"ITENS 1 e 2: Imprime DAV descriminando a", "fórmula manipulada"}, &P::DAVDiscrFormula}}},
      {"<n>REVENDA COMBUSTÍVEL</n>",
       {{"<n>Req. XXXII</n>", {"ITEM 1: Acumula por dia, o volume de cada", "combustível"}, &P::AcumulaVolumeDiario},
        {nullptr,
         {"ITEM 2: Armazena os encerrantes inicial", "e final a cada abastecimento"},
         &P::ArmazenaEncerranteIniFinal},
        {"<n>REQ XXXIII</n>",
         {"ITENS 1 e 2: Emite controle de encerrantes", "após a Redução Z e Leitura X"},
         &P::EmiteContrEncerrAposREDZLEIX},
        {"<n>REQ XXXV</n>", {"ITEM 1: PAF integrado com bombas"}, &P::IntegradoComBombas},
        {nullptr,
         {"ITEM 3: Cria um abastecimento em caso de", "divergência de encerrantes"},
         &P::CriaAbastDivergEncerrante},
        {"<n>Requisito XXXVI-A</n>",
         {"ITEM 1: impede registro venda com valor", "zerado ou negativo"},
         &P::ImpedeVendaVlrZero},
        {"<n>REQ XXXVI-B</n>",
         {"ITENS 1, 2, 3 e 4: possui cadastro da(s)", "placa(s) da(s) bomba(s)"},
         &P::CadastroPlacaBomba}}},
      {"<n>CRITÉRIOS POR UNIDADE FEDERADA</n>",
       {{"<n>Req. XVII</n>", {"ITEM 1 alinea b: emissão de documento", "fiscal por PED"}, &P::EmitePED},
        {"<n>REQ XVIII</n>",
         {"ITEM 1 - Tela de Consulta de Produtos", "Alinea a: Totalização dos valores da lista"},
         &P::TotalizaValoresLista},
        {nullptr, {"Alinea b: Transf. das info em Pré-venda"}, &P::TransfPreVenda},
        {nullptr, {"Alinea c: Transf. das info em DAV"}, &P::TransfDAV},
        {"<n>REQ. XXII</n>", {"ITEM 7 Alinea b: Recompõe valor GT"}, &P::RecompoeGT},
        {nullptr, {"ITEM 8 Recompõe Número Série"}, &P::RecompoeNumSerie},
        {"<n>Req. VIII-A</n>", {"ITEM 2 : MINAS LEGAL"}, &P::MinasLegal},
        {nullptr, {"ITEM 2A: CUPOM MANIA"}, &P::CupomMania},
        {nullptr, {"ITEM 2B: NOTA LEGAL"}, &P::NotaLegalDF},
        {nullptr, {"ITEM 2C: PARAIBA LEGAL"}, &P::ParaibaLegal},
        {"<n>REQUISITO XIV</n>", {"ITEM 4: TROCO EM CARTÃO"}, &P::TrocoEmCartao}}},
  };
  return grupos;
}

}  // namespace relatorios_paf

void TOrvoECF::PafMF_RelParametrosConfiguracao(const std::string& APerfilRequisitos, int32_t AIndiceRelatorio) {
  FNumSerieCache.clear();
  DoVerificaValorGT();
  rtl::TStringList linhas;
  relatorios_paf::TituloParametros(linhas);
  linhas.Add("Perfil de Requisitos Configurado: " + APerfilRequisitos);
  RelatorioGerencial(linhas, 1, AIndiceRelatorio);
}

void TOrvoECF::PafMF_RelParametrosConfiguracao(TOrvoECFInfoPaf* AInfoPafECF, int32_t AIndiceRelatorio) {
  namespace rp = relatorios_paf;
  FNumSerieCache.clear();
  DoVerificaValorGT();
  int64_t versaoER = 0;
  if (!AInfoPafECF) {
    TOrvoECFIdentificacaoPAF* id = FAAC ? FAAC->IdentificacaoPAF() : nullptr;
    if (!id) throw EOrvoECFErro("Parâmetros de configuração do Paf-ECF não informados");
    AInfoPafECF = &id->Paf;
    // A version without digits is no number: the conversion error reaches the caller.
    versaoER = rtl::StrToInt64(foundation::FiltrarDigitos(id->VersaoER));
  }
  const TOrvoECFInfoPaf& info = *AInfoPafECF;
  const int32_t colunas = Colunas();
  rtl::TStringList linhas;
  rp::TituloParametros(linhas);
  if (versaoER >= 201) {
    linhas.Add("Perfil de Requisitos Configurado: " + info.PerfilRequisitos + " - UF: " + info.UFContribuinte);
    RelatorioGerencial(linhas, 1, AIndiceRelatorio);
    return;
  }
  linhas.Add(foundation::DobrarTextoPorPalavras(
      "Todas as parametrizações relacionadas neste relatório são de configuração inacessível ao usuário do PAF-ECF.",
      colunas));
  linhas.Add(foundation::DobrarTextoPorPalavras(
      "A ativação ou não destes parâmetros é determinada pela unidade federada e somente pode ser feita pela "
      "intervenção da empresa desenvolvedora do PAF-ECF.",
      colunas));
  linhas.Add("");
  const int largura = colunas - 25;
  auto campo = [&](const char* rotulo, const std::string& valor) {
    linhas.Add(foundation::CompletarADireita(rotulo, largura, U'.') + ": " + valor);
  };
  linhas.Add("<n>IDENTIFICAÇÃO E CARACTERISTICAS DO</n>");
  linhas.Add("<n>PROGRAMA APLICATIVO FISCAL</n>");
  linhas.Add("</linha_simples>");
  campo("Nome Comercial", info.Nome);
  campo("Versão", info.Versao());
  campo("Ling. Programação", info.Linguagem);
  campo("Sist. Operacional", info.SistemaOperacional);
  campo("Banco de Dados.", info.BancoDados);
  linhas.Add("");
  linhas.Add("<n>FUNCIONALIDADES</n>");
  linhas.Add("</linha_simples>");
  static const char* const kFuncionamento[] = {": Stand-Alone", ": Em Rede", ": Parametrizável"};
  static const char* const kDesenvolvimento[] = {": Comercializável", ": Exclusivo-Próprio",
                                                 ": Exclusivo-Terceirizado"};
  static const char* const kIntegracao[] = {": Retaguarda", ": Sistema PED", ": Ambos", ": Não Integrado"};
  linhas.Add(foundation::CompletarADireita("Tipo de Funcionamento", largura, U'.') +
             kFuncionamento[info.TipoFuncionamento]);
  linhas.Add(foundation::CompletarADireita("Tipo de Desenvolvimento", largura, U'.') +
             kDesenvolvimento[info.TipoDesenvolvimento]);
  linhas.Add(foundation::CompletarADireita("Integração com PAF-ECF", largura, U'.') +
             kIntegracao[info.IntegracaoPAFECF]);
  linhas.Add("");
  for (const rp::GrupoParametros& grupo : rp::GruposParametros()) {
    linhas.Add(grupo.titulo);
    linhas.Add("</linha_simples>");
    for (const rp::ItemParametro& item : grupo.itens) {
      if (item.requisito) linhas.Add(item.requisito);
      for (size_t i = 0; i + 1 < item.linhas.size(); ++i) linhas.Add(item.linhas[i]);
      linhas.Add(rp::Marcado(item.linhas.back(), colunas - 3, info.*item.flag));
    }
    linhas.Add("");
  }
  RelatorioGerencial(linhas, 1, AIndiceRelatorio);
}

}  // namespace orvo::ecf
