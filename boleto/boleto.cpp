// boleto/boleto.cpp — the bank-slip component.
#include "boleto/boleto.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include "boleto/boleto_texto.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/fios.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/process_memory.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

// The amounts of a title a remittance carries in numeric fields: a negative one would be written
// as a minus sign inside digits, which no bank reads as the amount meant.
void exigir_valores_da_remessa(const TOrvoTitulo& t) {
  const std::pair<const char*, double> valores[] = {
      {"ValorDocumento", t.ValorDocumento().ToDouble()}, {"ValorAbatimento", t.ValorAbatimento.ToDouble()},
      {"ValorDesconto", t.ValorDesconto.ToDouble()},     {"ValorDesconto2", t.ValorDesconto2.ToDouble()},
      {"ValorDesconto3", t.ValorDesconto3.ToDouble()},   {"ValorIOF", t.ValorIOF.ToDouble()},
      {"ValorMoraJuros", t.ValorMoraJuros},              {"PercentualMulta", t.PercentualMulta},
      {"ValorOutrasDespesas", t.ValorOutrasDespesas.ToDouble()}};
  for (const auto& [campo, valor] : valores)
    if (valor < 0)
      throw EOrvoBoleto(std::string(campo) + " negativo (" + foundation::FormatarNumeroBrasil(valor, "#,##0.00") +
                        ") no título \"" + t.NumeroDocumento + "\": a remessa não foi gerada.");
}

// A remittance never replaces a file already there (one not yet sent to the bank is lost with
// it): a name that is taken gets "_2", "_3" ... before its extension, the first that is free.
std::string NomeLivreDeRemessa(const std::string& nome) {
  std::error_code erro;
  if (!std::filesystem::exists(nome, erro) && !std::filesystem::is_symlink(nome, erro)) return nome;
  const std::filesystem::path caminho(nome);
  const std::string extensao = caminho.extension().string();
  const std::string raiz = nome.substr(0, nome.size() - extensao.size());
  constexpr int kUltimo = 999;
  for (int n = 2; n <= kUltimo; ++n) {
    const std::string outro = raiz + "_" + std::to_string(n) + extensao;
    if (!std::filesystem::exists(outro, erro) && !std::filesystem::is_symlink(outro, erro)) return outro;
  }
  throw EOrvoBoleto("Não há nome livre para o arquivo de remessa: " + nome + " e de " + raiz + "_2" + extensao +
                    " a " + raiz + "_" + std::to_string(kUltimo) + extensao + " já existem.");
}

// What a remittance is written under until it is whole: a hidden name no remittance pattern takes.
constexpr const char* kRemessaEmEscrita = ".remessa-em-escrita-";

// The remittance written whole under a temporary name of its folder, flushed, and only then given
// the free name (a name taken meanwhile, by a remittance made at the same moment on another
// terminal, gives the next free one): the name never holds an empty or half-written file a shop
// could send to the bank, even when the process is killed on the way. What a killed remittance
// left under its temporary name is removed first.
std::string GravarRemessaComNomeLivre(const std::string& nome, const std::function<void(rtl::TFilePieces&)>& escrever) {
  rtl::RemoveAbandonedTemporaries(std::filesystem::path(nome).parent_path().string(), kRemessaEmEscrita);
  return rtl::SaveNewFileInPieces(
      nome, kRemessaEmEscrita, [&nome](const std::string&) { return NomeLivreDeRemessa(nome); }, escrever);
}

// Printed texts are Brazilian whatever the host's locale: "R$ 1.234,56", dd/mm/yyyy.
const rtl::TFormatSettings& br() { return rtl::BrazilianFormatSettings(); }

std::string reais(double valor, std::string_view mascara = "R$ #,##0.00") {
  return rtl::FormatFloat(mascara, valor, br());
}

std::string data_br(TDateTime data) { return rtl::FormatDateTime("dd/mm/yyyy", data, br()); }


bool desconto_percentual(TOrvoTipoDesconto tipo) {
  return tipo == tdPercentualAteDataInformada || tipo == tdPercentualSobreValorNominalDiaCorrido ||
         tipo == tdPercentualSobreValorNominalDiaUtil;
}

// The line of one discount, or the empty line for a discount that says nothing printable.
std::string linha_desconto(TOrvoTipoDesconto tipo, Currency valor, TDateTime data, Currency valorDocumento) {
  const double quantia = desconto_percentual(tipo)
                             ? foundation::ArredondarNBR5891(valorDocumento.ToDouble() * valor.ToDouble() / 100, 2)
                             : valor.ToDouble();
  const std::string prefixo = "Conceder desconto de " + reais(quantia);
  switch (tipo) {
    case tdNaoConcederDesconto:
      if (data > 0) return prefixo + " para pagamento até " + data_br(data);
      if (quantia > 0) return prefixo + " por dia de antecipaçao corrido.";
      return {};
    case tdValorFixoAteDataInformada:
    case tdPercentualAteDataInformada:
      return data > 0 ? prefixo + " para pagamento até " + data_br(data) : std::string();
    case tdValorAntecipacaoDiaCorrido:
    case tdPercentualSobreValorNominalDiaCorrido:
      return prefixo + " por dia de antecipaçao corrido.";
    case tdValorAntecipacaoDiaUtil:
    case tdPercentualSobreValorNominalDiaUtil:
      return prefixo + " por dia de antecipaçao útil.";
    case tdCancelamentoDesconto:
      return {};
  }
  return {};
}

// "Protestar no 3º dia útil após o vencimento" / "Protestar em 30 dias corridos após o vencimento".
std::string linha_agenda(const char* uteis, const char* corridos, TOrvoTipoDiasIntrucao tipo, int dias,
                         TDateTime vencimento, TDateTime data) {
  if (tipo == diUteis) return std::string(uteis) + std::to_string(dias < 2 ? 1 : dias) + "º dia útil após o vencimento";
  return std::string(corridos) + std::to_string(DiaCivil(data) - DiaCivil(vencimento)) + " dias corridos após o vencimento";
}

// Adds the lines of a record text (a bank may return several records in one text).
void adicionar_registros(rtl::TStringList& linhas, const std::string& texto) {
  if (texto.empty()) return;  // a bank with nothing to write adds no empty record
  rtl::TStringList partes;
  partes.SetText(texto);
  for (std::string& registro : partes.ExtractStrings()) linhas.Add(std::move(registro));
}

// The lines of a text, at CR LF, LF or CR.
std::vector<std::string> dividir_linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    std::size_t fim = texto.find_first_of("\r\n", inicio);
    if (fim == std::string::npos) {
      linhas.push_back(texto.substr(inicio));
      break;
    }
    linhas.push_back(texto.substr(inicio, fim - inicio));
    inicio = fim + ((texto[fim] == '\r' && fim + 1 < texto.size() && texto[fim + 1] == '\n') ? 2 : 1);
  }
  return linhas;
}

}  // namespace

TOrvoBoleto::TOrvoBoleto(foundation::TRegistroDeDrivers<FabricaBanco>* ARegistroBancos)
    : FCedente(std::make_unique<TOrvoCedente>(*this)),
      FBanco(std::make_unique<TOrvoBanco>(*this, ARegistroBancos)),
      FListadeBoletos(std::make_unique<TListadeBoletos>()),
      FConfiguracoes(std::make_unique<TConfiguracoes>()),
      FListaConsultaRetornoWeb(std::make_unique<TListaOrvoBoletoRetornoWS>()) {}

TOrvoBoleto::~TOrvoBoleto() {
  if (FOrvoBoletoFC != nullptr) FOrvoBoletoFC->SoltarDoBoleto();
}

TOrvoTitulo* TOrvoBoleto::CriarTituloNaLista() {
  return FListadeBoletos->Criar(*this);
}

TOrvoBoletoRetornoWS* TOrvoBoleto::CriarRetornoWebNaLista() {
  return FListaConsultaRetornoWeb->Criar();
}

void TOrvoBoleto::AdicionarMensagensPadroes(TOrvoTitulo& Titulo, rtl::TStringList& AStringList) {
  if (!ImprimirMensagemPadrao) return;
  const TDateTime vencimento = Titulo.Vencimento();

  if (Titulo.DataProtesto() != 0)
    AStringList.Add(linha_agenda("Protestar no ", "Protestar em ", Titulo.TipoDiasProtesto(), Titulo.DiasDeProtesto(),
                                 vencimento, Titulo.DataProtesto()));
  if (Titulo.DataNegativacao() != 0)
    AStringList.Add(linha_agenda("Negativar no ", "Negativar em ", Titulo.TipoDiasNegativacao(),
                                 Titulo.DiasDeNegativacao(), vencimento, Titulo.DataNegativacao()));

  if (Titulo.ValorAbatimento != Currency()) {
    std::string linha = "Conceder abatimento de " + reais(Titulo.ValorAbatimento.ToDouble());
    if (Titulo.DataAbatimento != 0) linha += " para pagamento ate " + data_br(Titulo.DataAbatimento);
    AStringList.Add(linha);
  }

  const struct {
    TOrvoTipoDesconto tipo;
    Currency valor;
    TDateTime data;
  } descontos[] = {{Titulo.TipoDesconto, Titulo.ValorDesconto, Titulo.DataDesconto},
                   {Titulo.TipoDesconto2, Titulo.ValorDesconto2, Titulo.DataDesconto2},
                   {Titulo.TipoDesconto3, Titulo.ValorDesconto3, Titulo.DataDesconto3}};
  for (const auto& desconto : descontos)
    if (desconto.valor != Currency())
      AStringList.Add(linha_desconto(desconto.tipo, desconto.valor, desconto.data, Titulo.ValorDocumento()));

  if (Titulo.ValorMoraJuros != 0) {
    // The bank's interest code names the kind when the title still says exempt.
    if (!Titulo.CodigoMora().empty() && Titulo.CodigoMoraJuros == cjIsento && Titulo.ValorMoraJuros > 0) {
      if (Titulo.CodigoMora() == "2" || Titulo.CodigoMora() == "B") Titulo.CodigoMoraJuros = cjTaxaMensal;
      if (Titulo.CodigoMora() == "1") Titulo.CodigoMoraJuros = cjValorDia;
    }
    std::string taxa;
    switch (Titulo.CodigoMoraJuros) {
      case cjValorDia: taxa = reais(Titulo.ValorMoraJuros, "R$ #,##0.00 por dia"); break;
      case cjTaxaMensal: taxa = rtl::FloatToStr(Titulo.ValorMoraJuros, br()) + "% ao mês"; break;
      case cjValorMensal: taxa = reais(Titulo.ValorMoraJuros, "R$ #,##0.00 por mês"); break;
      case cjTaxaDiaria: taxa = rtl::FloatToStr(Titulo.ValorMoraJuros, br()) + "% ao dia"; break;
      case cjIsento: break;
    }
    std::string inicio;
    if (Titulo.DataMoraJuros != 0)
      inicio = Titulo.DataMoraJuros != vencimento ? "a partir de " + data_br(Titulo.DataMoraJuros) : "após o vencimento";
    AStringList.Add(rtl::Format("Cobrar juros de %s de atraso para pagamento %s.", {taxa, inicio}, br()));
  }

  if (Titulo.PercentualMulta != 0) {
    const std::string inicio = (Titulo.DataMulta != 0 && Titulo.DataMulta > vencimento)
                                   ? "a partir de " + data_br(Titulo.DataMulta)
                                   : std::string("após o vencimento");
    const std::string numero = foundation::FormatarNumeroBrasil(foundation::ArredondarNBR5891(Titulo.PercentualMulta, 4));
    if (Titulo.MultaValorFixo)
      AStringList.Add(rtl::Format("Cobrar multa de R$ %s para pagamento %s.", {numero, inicio}, br()));
    else
      AStringList.Add(rtl::Format("Cobrar multa de %s%s  para pagamento %s.", {numero, "%", inicio}, br()));
  }

  if (Titulo.DataLimitePagto != 0) {
    if (Titulo.DataLimitePagto > vencimento)
      AStringList.Add("Não Receber após " + std::to_string(DiaCivil(Titulo.DataLimitePagto) - DiaCivil(vencimento)) +
                      " dias do vencimento.");
    else
      AStringList.Add("Não Receber após o Vencimento.");
  }
}

void TOrvoBoleto::ChecarDadosObrigatorios() {
  EhObrigatorioNomeBeneficiario();
  EhObrigatorioConta();
  EhObrigatorioContaDV();
  EhObrigatorioAgencia();
  EhObrigatorioAgenciaDV();
}

void TOrvoBoleto::EhObrigatorioAgencia() { FBanco->BancoClass().EhObrigatorioAgencia(); }
void TOrvoBoleto::EhObrigatorioAgenciaDV() { FBanco->BancoClass().EhObrigatorioAgenciaDV(); }
void TOrvoBoleto::EhObrigatorioConta() { FBanco->BancoClass().EhObrigatorioConta(); }
void TOrvoBoleto::EhObrigatorioContaDV() { FBanco->BancoClass().EhObrigatorioContaDV(); }
void TOrvoBoleto::EhObrigatorioNomeBeneficiario() { FBanco->BancoClass().EhObrigatorioNomeBeneficiario(); }
void TOrvoBoleto::NaoPermiteFiltroWSNenhum() { FBanco->BancoClass().NaoPermiteFiltroWSNenhum(); }

TOrvoTipoCobranca TOrvoBoleto::GetTipoCobranca(int NumeroBanco, const std::string& Carteira) {
  // The rows reached by the number: its default, and the layouts chosen by a portfolio of it. The
  // portfolio is read only where it tells layouts apart; one that is no number raises the
  // conversion error there.
  const TLinhaBanco* padrao = nullptr;
  bool por_carteira = false;
  const auto do_numero = [&](const TLinhaBanco& linha) {
    if (!linha.Busca.Buscado) return false;
    const TValoresBanco& v = LinhaDoBanco(linha.Tipo).Valores;
    const int numero = v.NumeroCorrespondente != 0 ? v.NumeroCorrespondente : v.Numero;
    return numero == NumeroBanco || linha.Busca.Outros[0] == NumeroBanco || linha.Busca.Outros[1] == NumeroBanco;
  };
  for (const TLinhaBanco& linha : LinhasBancos()) {
    if (NumeroBanco == 0 || !do_numero(linha)) continue;
    if (linha.Busca.Carteira == TBuscaPorNumero::kQualquerCarteira)
      padrao = &linha;
    else
      por_carteira = true;
  }
  if (por_carteira) {
    const int carteira = rtl::StrToInt(Carteira);
    for (const TLinhaBanco& linha : LinhasBancos())
      if (do_numero(linha) && linha.Busca.Carteira == carteira) return linha.Tipo;
  }
  if (!padrao)
    throw EOrvoBoleto("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: " +
                      std::to_string(NumeroBanco));
  return padrao->Tipo;
}

namespace {

// The remittance's records as the file's bytes, record after record, each line ended by CR LF.
// Each character outside Windows-1252 becomes "?"; a record of plain ASCII is already its own
// Windows-1252 text. No character spans two records, so converting them one by one gives the
// bytes of the whole text converted at once.
template <class Saida>
void EscreverRegistros(const rtl::TStringList& linhas, bool sem_acentos, Saida saida) {
  for (int i = 0; i < linhas.Count(); ++i) {
    const std::string& registro = linhas[i];
    if (sem_acentos)
      saida(rtl::Utf8ToCp1252(foundation::RemoverAcentuacao(registro)));
    else if (rtl::IsAscii(registro))
      saida(registro);
    else
      saida(rtl::Utf8ToCp1252(registro));
    saida(std::string_view("\r\n"));
  }
}

}  // namespace

std::string TOrvoBoleto::GerarRemessa(int NumeroRemessa, rtl::TStringList* Registros) {
  if (FListadeBoletos->Count() == 0) throw EOrvoBoleto("Lista de Boletos está vazia");
  ChecarDadosObrigatorios();
  std::error_code erro;
  if (DirArqRemessa.empty() || !std::filesystem::is_directory(DirArqRemessa, erro)) {
    if (!DirArqRemessa.empty()) std::filesystem::create_directories(DirArqRemessa, erro);
    if (DirArqRemessa.empty() || !std::filesystem::is_directory(DirArqRemessa, erro))
      throw EOrvoBoleto("Diretório inválido:\r\n" + DirArqRemessa);
  }
  rtl::TStringList linhas;
  std::string nome = MontarRegistrosDaRemessa(NumeroRemessa, linhas);
  // (the records go to the caller that asked for them, written or not)
  const rtl::ScopeExit entregar([&linhas, Registros]() noexcept {
    if (Registros != nullptr) *Registros = std::move(linhas);
  });
  // The bytes go to the file as they are made, never held whole.
  if (!nome.empty())
    nome = GravarRemessaComNomeLivre(nome, [&](rtl::TFilePieces& arquivo) {
      EscreverRegistros(linhas, RemoveAcentosArqRemessa, [&arquivo](std::string_view bytes) { arquivo.Write(bytes); });
    });
  return nome;
}

std::string TOrvoBoleto::GerarRemessaStream(int NumeroRemessa, std::string& Stream) {
  rtl::TStringList linhas;
  const std::string nome = MontarRegistrosDaRemessa(NumeroRemessa, linhas);
  size_t tamanho = 0;
  for (int i = 0; i < linhas.Count(); ++i) tamanho += linhas[i].size() + 2;
  std::string bytes;
  bytes.reserve(tamanho);
  EscreverRegistros(linhas, RemoveAcentosArqRemessa, [&bytes](std::string_view parte) { bytes += parte; });
  Stream = std::move(bytes);
  return nome;
}

template <class Passo>
void TOrvoBoleto::AcrescentarDetalhes400Separados(rtl::TStringList& linhas, int coluna, const Passo& passo) {
  // Each title's records made on their own, many titles at once, each numbered from 1; then, in
  // the titles' order, each record whose place reads its number in the title's own list gets its
  // place in the file instead: the records, and the first failure, a title after the other gives.
  struct TDetalhe {
    rtl::TStringList registros;
    // where each record holds its number in the title's list (a byte offset; npos: nowhere)
    std::vector<size_t> numeros;
    std::exception_ptr erro;
  };
  const size_t total = static_cast<size_t>(FListadeBoletos->Count());
  std::vector<TDetalhe> detalhes(total);
  rtl::EmParalelo(
      total, rtl::FiosParaItens(total),
      [&](size_t i) noexcept {
        TDetalhe& d = detalhes[i];
        try {
          FBanco->GerarRegistroTransacao400(*FListadeBoletos->GetObject(static_cast<int>(i)), d.registros);
          d.numeros.reserve(static_cast<size_t>(d.registros.Count()));
          for (int j = 0; j < d.registros.Count(); ++j) {
            // (the column counts characters: an accented name before it takes more bytes)
            const std::string& registro = d.registros[j];
            const size_t p = rtl::ByteOffsetOfIndex(registro, coluna);
            const bool numerado = p + 6 <= registro.size() && registro.compare(p, 6, foundation::InteiroComZeros(j + 1, 6)) == 0;
            d.numeros.push_back(numerado ? p : std::string::npos);
          }
        } catch (...) {
          detalhes[i].erro = std::current_exception();
        }
      },
      // (the records made there are freed by this thread once written: the idle program hands that
      // arena's memory back up to the mark)
      []() noexcept { rtl::MarkThisThreadsArenaEnd(); });
  for (size_t i = 0; i < total; ++i) {
    TDetalhe& d = detalhes[i];
    passo("o registro de detalhe do título", FListadeBoletos->GetObject(static_cast<int>(i)), [&] {
      if (d.erro) std::rethrow_exception(d.erro);
      const int antes = linhas.Count();
      std::vector<std::string> registros = d.registros.ExtractStrings();
      for (size_t j = 0; j < registros.size(); ++j) {
        std::string& registro = registros[j];
        if (const size_t p = d.numeros[j]; p != std::string::npos)
          registro.replace(p, 6, foundation::InteiroComZeros(static_cast<int64_t>(antes) + static_cast<int64_t>(j) + 1, 6));
        linhas.Add(std::move(registro));
      }
      std::vector<size_t>().swap(d.numeros);
    });
  }
}

template <class Passo>
void TOrvoBoleto::AcrescentarSegmentos240Separados(rtl::TStringList& linhas, const Passo& passo) {
  // Each title's first segment number counted from the segments of the titles before it; then the
  // titles' segments made apart, many titles at once, and put in the titles' order: the records,
  // the numbers, the trailer's count and the first failure a title after the other gives.
  TOrvoBancoClass& banco = FBanco->BancoClass();
  struct TSegmentos {
    int primeiro = 0;
    std::string texto;
    std::exception_ptr erro;
  };
  const size_t total = static_cast<size_t>(FListadeBoletos->Count());
  std::vector<TSegmentos> titulos(total);
  int segmentos = 0;
  for (size_t i = 0; i < total; ++i) {
    titulos[i].primeiro = segmentos + 1;
    segmentos += banco.SegmentosDoTitulo240(*FListadeBoletos->GetObject(static_cast<int>(i)));
  }
  rtl::EmParalelo(
      total, rtl::FiosParaItens(total),
      [&](size_t i) noexcept {
        TSegmentos& t = titulos[i];
        try {
          t.texto = banco.GerarSegmentosDoTitulo240(*FListadeBoletos->GetObject(static_cast<int>(i)), t.primeiro);
        } catch (...) {
          t.erro = std::current_exception();
        }
      },
      // (the segments made there are freed by this thread once split into records)
      []() noexcept { rtl::MarkThisThreadsArenaEnd(); });
  for (size_t i = 0; i < total; ++i) {
    TSegmentos& t = titulos[i];
    passo("o registro de detalhe do título", FListadeBoletos->GetObject(static_cast<int>(i)), [&] {
      if (t.erro) std::rethrow_exception(t.erro);
      adicionar_registros(linhas, t.texto);
      std::string().swap(t.texto);
    });
  }
  banco.SegmentosSeparadosFeitos240(static_cast<int>(total), segmentos);
}

std::string TOrvoBoleto::MontarRegistrosDaRemessa(int NumeroRemessa, rtl::TStringList& linhas) {
  if (FListadeBoletos->Count() == 0) throw EOrvoBoleto("Lista de Boletos está vazia");
  ChecarDadosObrigatorios();
  // Inter names its file by the remittance number and takes no given name. The name is this
  // call's result alone: nothing of it stays in the component for the next remittance.
  const bool nome_do_banco = FBanco->Numero() == 77;
  if (nome_do_banco) NumeroArquivo = NumeroRemessa;
  // The file stays in the remittance folder whatever name it was given.
  const std::string nome = !nome_do_banco && !NomeArqRemessa.empty()
                               ? foundation::PastaComBarra(DirArqRemessa) + foundation::NomeArquivoSeguro(NomeArqRemessa)
                               : FBanco->CalcularNomeArquivoRemessa();
  for (int i = 0; i < FListadeBoletos->Count(); ++i) exigir_valores_da_remessa(*FListadeBoletos->GetObject(i));
  const bool cnab240 = LayoutRemessa == c240;
  // Every step writes at least one record: a header, a title or a trailer the bank's layout has
  // no writer for would leave a file the bank reads as holding fewer titles (or none) than were
  // sent, and it is refused before any file is made.
  const auto passo = [&](std::string_view registro, const TOrvoTitulo* titulo, auto escrever) {
    const int antes = linhas.Count();
    try {
      escrever();
    } catch (const EOrvoCampoNaoCabe& e) {
      // (the writer of a field knows its name; the step knows the bank and the title)
      throw e.Completada(FBanco->Nome(), titulo ? titulo->NumeroDocumento : std::string());
    }
    if (linhas.Count() == antes)
      throw EOrvoBoleto("Remessa não gerada: o layout CNAB" + std::string(cnab240 ? "240" : "400") + " do banco " +
                        FBanco->Nome() + " não escreveu " + std::string(registro) +
                        (titulo ? " \"" + titulo->NumeroDocumento + "\"" : std::string()) + ".");
  };
  if (cnab240) {
    passo("o registro header", nullptr, [&] { adicionar_registros(linhas, FBanco->GerarRegistroHeader240(NumeroRemessa)); });
    if (FBanco->BancoClass().Segmentos240Separados()) {
      AcrescentarSegmentos240Separados(linhas, passo);
    } else {
      for (int i = 0; i < FListadeBoletos->Count(); ++i) {
        TOrvoTitulo& titulo = *FListadeBoletos->GetObject(i);
        passo("o registro de detalhe do título", &titulo,
              [&] { adicionar_registros(linhas, FBanco->GerarRegistroTransacao240(titulo)); });
      }
    }
    passo("o registro trailer", nullptr, [&] { adicionar_registros(linhas, FBanco->GerarRegistroTrailler240(linhas)); });
  } else {
    passo("o registro header", nullptr, [&] { FBanco->GerarRegistroHeader400(NumeroRemessa, linhas); });
    if (const int coluna = FBanco->BancoClass().ColunaDoSequencialDetalhe400(); coluna > 0) {
      AcrescentarDetalhes400Separados(linhas, coluna, passo);
    } else {
      for (int i = 0; i < FListadeBoletos->Count(); ++i) {
        TOrvoTitulo& titulo = *FListadeBoletos->GetObject(i);
        passo("o registro de detalhe do título", &titulo,
              [&] { FBanco->GerarRegistroTransacao400(titulo, linhas); });
      }
    }
    passo("o registro trailer", nullptr, [&] { FBanco->GerarRegistroTrailler400(linhas); });
  }
  // Free at the moment the records are whole, however long the titles took.
  return NomeLivreDeRemessa(nome);
}

void TOrvoBoleto::LerRetorno(const std::string* AStream) {
  FListadeBoletos->Clear();
  std::string origem, bytes;
  if (AStream) {
    origem = "Stream de Retorno";
    bytes = *AStream;
  } else {
    if (NomeArqRetorno.empty()) throw EOrvoBoleto("NomeArqRetorno deve ser informado.");
    std::error_code erro;
    origem = std::filesystem::is_regular_file(NomeArqRetorno, erro)
                 ? NomeArqRetorno
                 : foundation::PastaComBarra(DirArqRetorno) + NomeArqRetorno;
    if (!std::filesystem::is_regular_file(origem, erro)) throw EOrvoBoleto("Arquivo não encontrado:\r\n" + origem);
    bytes = foundation::LerArquivoInteiro(origem);
  }
  std::vector<std::string> linhas = dividir_linhas(bytes);
  if (linhas.empty())
    throw EOrvoBoleto("O Arquivo de Retorno (" + origem + ")\r\nestá vazio.\r\n Não há dados para processar");
  // A file saved as UTF-8 (accented names make its lines longer than the layout) is brought back
  // to one byte per character. That is so also when only later lines hold accents: a file of
  // well-formed UTF-8 with characters beyond ASCII is UTF-8 (Windows-1252 accents almost never
  // form valid UTF-8), and reading it byte by byte would shift every field after an accent.
  const bool utf8 = rtl::IsValidUtf8(bytes) &&
                    std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if ((linhas[0].size() != 240 && linhas[0].size() != 400) || utf8)
    linhas = dividir_linhas(rtl::Utf8ToCp1252(rtl::InputToUtf8(bytes)));

  const std::string& primeira = linhas[0];
  std::string banco;
  if (primeira.size() == 240) {
    if (Copiar(primeira, 143, 1) != "2")
      throw EOrvoBoleto(origem + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240 válido.");
    banco = Copiar(primeira, 1, 3);
    LayoutRemessa = c240;
  } else if (primeira.size() == 400) {
    if (Copiar(primeira, 1, 9) != "02RETORNO")
      throw EOrvoBoleto(origem + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400 válido.");
    banco = Copiar(primeira, 77, 3);
    LayoutRemessa = c400;
  } else {
    throw EOrvoBoleto(origem +
                      "\r\nNão é um arquivo de Retorno de cobrança CNAB240 ou CNAB400. Tamanho da linha inesperado.");
  }

  if (banco != foundation::InteiroComZeros(FBanco->Numero(), 3) &&
      banco != foundation::InteiroComZeros(FBanco->NumeroCorrespondente(), 3)) {
    if (!LeCedenteRetorno) throw EOrvoBoleto("Arquivo de retorno de banco diferente do Cedente");
    const int numero = NumeroBancoRetorno(banco, 1);
    if (numero < 0) {
      const int posicao = LayoutRemessa == c240 ? 1 : 77;
      throw EOrvoBoleto("Linha 1 do arquivo de retorno: número do banco \"" + banco + "\" nas posições " +
                        std::to_string(posicao) + " a " + std::to_string(posicao + 2) + " não é um número.");
    }
    const std::string carteira = banco == "637" ? "0" : (linhas.size() > 1 ? Copiar(linhas[1], 83, 3) : "0");
    TOrvoTipoCobranca tipo = cobNenhum;
    try {
      tipo = GetTipoCobranca(numero, carteira);
    } catch (const rtl::EConvertError&) {
      throw EOrvoBoleto("Linha 2 do arquivo de retorno: carteira \"" + carteira +
                        "\" nas posições 83 a 85 não é um número.");
    }
    FBanco->SetTipoCobranca(tipo);
  }

  rtl::TStringList retorno;
  for (const std::string& linha : linhas) retorno.Add(linha);
  ExigirArquivoRetornoInteiro(retorno, LayoutRemessa == c240 ? 240 : 400);
  // A file that fails part way leaves no titles: half of a return read as the whole of it would
  // lose payments without a word.
  try {
    if (LayoutRemessa == c240) {
      FBanco->LerRetorno240(retorno);
      // Once the bank's reader took the file (and refused its lines of its own), every title has
      // its segment U, and only one.
      ExigirSegmentoUDosTitulos240(retorno);
    } else
      FBanco->LerRetorno400(retorno);
  } catch (const EOrvoCampoRetorno& e) {
    FListadeBoletos->Clear();
    throw EOrvoBoleto(MensagemCampoRetorno(retorno, e));
  } catch (...) {
    FListadeBoletos->Clear();
    throw;
  }
}

TDateTime TOrvoBoleto::CalcularVencimentoBoletoFatorParaData(uint32_t AFatorVencimento, bool AReset22Fev2025) {
  if (AFatorVencimento == 0) return 0;
  if (AReset22Fev2025) return rtl::EncodeDate(2025, 2, 22) + (static_cast<double>(AFatorVencimento) - 1000);
  return rtl::EncodeDate(1997, 10, 7) + static_cast<double>(AFatorVencimento);
}

}  // namespace orvo::boleto
