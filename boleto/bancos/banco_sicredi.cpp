// boleto/bancos/banco_sicredi.cpp — Sicredi: nosso número, barcode, printed fields, file name
// and the CNAB 400 remittance.
#include "boleto/bancos/banco_sicredi.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_sicredi.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/documents/validador.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_sicredi;

using foundation::CompletarADireita;
using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::RemoverAcentuacao;

bool tem_letra(std::string_view texto) {
  for (char c : texto)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

std::string ddmmyy_sicredi(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

std::string centesimos_sicredi(double valor, int largura, std::string_view campo) {
  return NumeroNoCampo(CentesimosArredondados(valor), largura, campo);
}

// The beneficiary code as the records carry it: zeros on the left to five.
std::string codigo_sicredi(const TOrvoCedente& cedente) { return CompletarAEsquerda(cedente.CodigoCedente, 5, U'0'); }

// The seu número field: SeuNumero, or NumeroDocumento when it is empty, ten characters.
std::string seu_numero_sicredi(const TOrvoTitulo& t) {
  return CompletarADireita(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, 10);
}

// The date field of a record: "ddmmyy", zeros for a date before 2000 (an unset one included).
std::string data_ou_zeros_sicredi(TDateTime data) {
  return DiaCivil(data) >= DiaCivil(rtl::EncodeDate(2000, 1, 1)) ? ddmmyy_sicredi(data) : std::string("000000");
}

// The species letter the bank reads; the title keeps its own species.
std::string especie_sicredi(const std::string& especie) {
  struct Linha {
    std::string_view especie, letra;
  };
  static constexpr Linha kEspecies[] = {{"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"}, {"RC", "G"},
                                        {"LC", "H"},  {"ND", "I"}, {"DSI", "J"}, {"OS", "K"}};
  for (const Linha& l : kEspecies)
    if (l.especie == especie) return std::string(l.letra);
  return "A";
}

// "06" and the days from the due date to the date given, when that date is at least three days
// after it; "0000" otherwise.
std::string par_dias_sicredi(TDateTime vencimento, TDateTime data, std::string_view campo) {
  const int64_t dias = DiaCivil(data) - DiaCivil(vencimento);
  if (data <= 0 || dias < 3) return "0000";
  return "06" + NumeroNoCampo(dias, 2, campo);
}

std::string ddmmyyyy_sicredi(TDateTime data) { return rtl::FormatDateTime("ddmmyyyy", data); }

std::string centavos15_sicredi(Currency valor, std::string_view campo) { return CentavosCnab(valor, 15, campo); }

// The species code of segment P (exact comparison; "99" for any other species).
std::string especie240_sicredi(const std::string& especie) {
  struct Linha {
    std::string_view especie, codigo;
  };
  static constexpr Linha kEspecies[] = {{"DMI", "03"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"},
                                        {"NPR", "13"}, {"NS", "16"},  {"RC", "17"}, {"ND", "19"}, {"BP", "32"}};
  for (const Linha& l : kEspecies)
    if (l.especie == especie) return std::string(l.codigo);
  return "99";
}

std::string inscricao_sicredi(const TOrvoCedente& cedente) {
  return cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "1" : "2";
}

}  // namespace

TOrvoBancoSicredi::TOrvoBancoSicredi(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobSicred).Valores);
  fpCodigosMoraAceitos = "AB0123";
  fpCodigosGeracaoAceitos = "023456789";
  fpLayoutVersaoArquivo = 81;
  fpLayoutVersaoLote = 40;
}

std::string TOrvoBancoSicredi::GetLocalPagamento() {
  return "Pagável preferencialmente nas cooperativas de crédito do " + fpNome;
}

std::string TOrvoBancoSicredi::DefinePosto(const TOrvoTitulo& ATitulo) {
  const std::string& posto = Boleto().Cedente().AgenciaDigito;
  const std::string titulo = DoTitulo(ATitulo);
  // A letter names no post: written as "00" the bar code would name another post's beneficiary.
  if (tem_letra(posto))
    throw EOrvoBoleto(fpNome + ": posto (AgenciaDigito) \"" + posto + "\"" + titulo + " não é um número");
  return SignificativosNoCampo(FiltrarDigitos(posto), 2, fpNome, "AgenciaDigito" + titulo);
}

void TOrvoBancoSicredi::PartesNossoNumero(TOrvoTitulo& ATitulo, std::string& AAno, std::string& AByte) {
  const std::string& byte = ATitulo.CodigoGeracao();
  if (Boleto().Cedente().ResponEmissao == tbBancoEmite && byte.size() == 3) {
    AAno = byte.substr(0, 2);
    AByte = byte.substr(2, 1);
    return;
  }
  AAno = rtl::FormatDateTime("yy", ATitulo.DataDocumento);
  AByte = byte;
}

std::string TOrvoBancoSicredi::Sequencia(TOrvoTitulo& ATitulo) {
  const std::string& numero = ATitulo.NossoNumero();
  return numero.size() > 5 ? numero.substr(numero.size() - 5) : numero;
}

std::string TOrvoBancoSicredi::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  std::string ano, byte;
  PartesNossoNumero(ATitulo, ano, byte);
  fpModulo->CalculoPadrao();
  fpModulo->Documento = cedente.Agencia() + DefinePosto(ATitulo) +
                        CodigoDoBeneficiarioNoCampo(cedente.CodigoCedente, 5) + ano + byte +
                        Sequencia(ATitulo);
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoSicredi::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const std::string numero = rtl::Trim(ATitulo.NossoNumero());
  if (Boleto().Cedente().ResponEmissao == tbBancoEmite && (numero.empty() || numero == "00000")) return {};
  std::string ano, byte;
  PartesNossoNumero(ATitulo, ano, byte);
  return ano + "/" + byte + Sequencia(ATitulo) + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoSicredi::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string nosso_numero = FiltrarDigitos(MontarCampoNossoNumero(ATitulo));
  // Without its nine digits (a bank-issued title still waiting for its number) the free field
  // would be short: the base refuses such a barcode, naming the title.
  if (nosso_numero.size() != 9) return nosso_numero;
  const std::string modalidade = rtl::Trim(cedente.Modalidade);
  const std::string livre = (modalidade.empty() ? std::string("1") : modalidade.substr(0, 1)) + "1" + nosso_numero +
                            SignificativosNoCampo(FiltrarDigitos(cedente.Agencia()), 4, fpNome,
                                                  "Agencia" + DoTitulo(ATitulo)) +
                            DefinePosto(ATitulo) +
                            CodigoDoBeneficiarioNoCampo(cedente.CodigoCedente, 5) +
                            // "1" when the bar code carries the amount, "0" for a slip without one
                            (ATitulo.ValorDocumento() > Currency() ? "1" : "0") + "0";
  fpModulo->CalculoPadrao();
  fpModulo->Documento = livre;
  fpModulo->Calcular();
  return livre + std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoSicredi::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "." + CompletarAEsquerda(FiltrarDigitos(cedente.AgenciaDigito), 2, U'0') + "." +
         CompletarAEsquerda(cedente.CodigoCedente, 5, U'0');
}

std::string TOrvoBancoSicredi::TipoDescontoToString(TOrvoTipoDesconto AValue) {
  if (Boleto().LayoutRemessa == c240) return TOrvoBancoClass::TipoDescontoToString(AValue);
  return (AValue == tdPercentualAteDataInformada || AValue == tdPercentualSobreValorNominalDiaCorrido ||
          AValue == tdPercentualSobreValorNominalDiaUtil)
             ? "B"
             : "A";
}

std::string TOrvoBancoSicredi::CalcularNomeArquivoRemessa() {
  TOrvoBoleto& boleto = Boleto();
  const std::string pasta = foundation::PastaComBarra(boleto.DirArqRemessa);
  if (!boleto.NomeArqRemessa.empty()) return pasta + foundation::NomeArquivoSeguro(boleto.NomeArqRemessa);
  const TDateTime hoje = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const int mes = InteiroOuZero(rtl::FormatDateTime("m", hoje));
  const std::string letra_mes = mes == 10 ? "O" : mes == 11 ? "N" : mes == 12 ? "D" : std::to_string(mes);
  const std::string base = pasta + codigo_sicredi(boleto.Cedente()).substr(0, 5) + letra_mes +
                           rtl::FormatDateTime("dd", hoje);
  const auto nome_do = [&base](int n) {
    if (n == 0) return base + ".crm";
    if (n < 10) return base + ".rm" + std::to_string(n);
    if (n < 100) return base + ".m" + std::to_string(n);
    return base + "." + std::to_string(n);
  };
  // The last form with three characters of extension; a new file never replaces another.
  constexpr int kUltimo = 999;
  std::error_code erro;
  for (int n = 0; n <= kUltimo; ++n) {
    const std::string nome = nome_do(n);
    if (!std::filesystem::exists(nome, erro)) return nome;
  }
  throw EOrvoBoleto("Não há nome livre para o arquivo de remessa: de " + nome_do(0) + " a " + nome_do(kUltimo) +
                    " já existem.");
}

std::string TOrvoBancoSicredi::DefineCodigoMora(TOrvoTitulo& ATitulo) {
  const std::string& codigo = ATitulo.CodigoMora();
  if (codigo == "1") return "A";
  if (codigo == "2") return "B";
  if (codigo == "A" || codigo == "B" || codigo == "AB") return codigo;
  return (ATitulo.CodigoMoraJuros == cjTaxaMensal || ATitulo.CodigoMoraJuros == cjTaxaDiaria) ? "B" : "A";
}

double TOrvoBancoSicredi::CalcularMoraDiaria(TOrvoTitulo& ATitulo) {
  switch (ATitulo.CodigoMoraJuros) {
    case cjValorDia:
    case cjTaxaDiaria: return ATitulo.ValorMoraJuros;
    case cjTaxaMensal:
    case cjValorMensal: return ATitulo.ValorMoraJuros / 30;
    default: return 0;
  }
}

double TOrvoBancoSicredi::CalcularPercentualMulta(TOrvoTitulo& ATitulo) { return PercentualMultaDoTitulo(ATitulo); }

TOrvoTipoOcorrencia TOrvoBancoSicredi::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  // Negativation codes are written but never read back as their instruction.
  if (CodOcorrencia == 45 || CodOcorrencia == 75 || CodOcorrencia == 76) return toRemessaRegistrar;
  return TipoRemessaOuRegistrar(kRemessaSicredi, CodOcorrencia);
}

std::string TOrvoBancoSicredi::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoRemessaOuRegistrar(kRemessaSicredi240, TipoOcorrencia)
                                        : CodigoRemessaOuRegistrar(kRemessaSicredi, TipoOcorrencia);
}

void TOrvoBancoSicredi::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoNumero(27, 5, cedente.CodigoCedente, "CodigoCedente"),
       CampoFixo(32, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoBrancos(46, 31), CampoFixo(77, "748"),
       CampoTexto(80, 15, "SICREDI"), CampoFixo(95, rtl::FormatDateTime("yyyymmdd", data)), CampoBrancos(103, 8),
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, "NumeroRemessa")), CampoBrancos(118, 273), CampoFixo(391, "2.00"),
       CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoSicredi::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const auto sequencia = [&ARemessa] { return NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"); };

  const std::string digitos = FiltrarDigitos(MontarCampoNossoNumero(ATitulo));
  const std::string nosso_numero9 = CompletarAEsquerda(digitos, 9, U'0');
  int64_t modalidade = 1;
  if (!rtl::TryStrToInt64(rtl::Trim(cedente.Modalidade), modalidade)) modalidade = 1;
  const bool tipo_a = modalidade == 1;
  const std::string emissao =
      (cedente.ResponEmissao != tbCliEmite || ATitulo.CarteiraEnvio != tceCedente) ? "A" : "B";
  const std::string protesto = par_dias_sicredi(ATitulo.Vencimento(), ATitulo.DataProtesto(), "DiasDeProtesto");
  const std::string negativacao = par_dias_sicredi(ATitulo.Vencimento(), ATitulo.DataNegativacao(), "DiasDeNegativacao");
  const std::string pessoa = foundation::FiltrarLetrasEDigitos(sacado.CNPJCPF).size() > 11 ? "2" : "1";
  const std::string especie = especie_sicredi(ATitulo.EspecieDoc);
  ATitulo.SetCodigoMora(DefineCodigoMora(ATitulo));
  // Position 19 holds one letter (A a value, B a rate): a longer code the list of accepted codes
  // lets through ("AB") would be cut to its first letter, a kind of interest nobody chose.
  if (rtl::Utf8Length(rtl::Trim(ATitulo.CodigoMora())) > 1)
    throw EOrvoBoleto(fpNome + ": código de mora \"" + ATitulo.CodigoMora() + "\" do título \"" +
                      ATitulo.NumeroDocumento + "\" não cabe na posição 19 (A ou B).");
  const bool carne = ATitulo.TipoImpressao == tipCarne;
  const bool com_pix = !cedente.PIX().Chave.empty();
  const std::string ocorrencia = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  const std::string hoje = rtl::FormatDateTime("yyyymmdd", boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now());
  const auto parcela = [&](int valor) {
    return (carne && ATitulo.Parcela > 0) ? NumeroNoCampo(valor, 2, "Parcela") : std::string("  ");
  };
  const auto sem_acento = [](const std::string& texto) { return RemoverAcentuacao(texto); };

  std::vector<TCampoCnab> campos = {
      CampoFixo(1, "1"), CampoFixo(2, tipo_a ? "A" : "C"), CampoFixo(3, tipo_a ? "A" : " "),
      CampoFixo(4, carne ? "B" : "A"), CampoBrancos(5, 1), CampoFixo(6, com_pix ? "H" : " "), CampoBrancos(7, 10),
      CampoFixo(17, "A"), CampoTexto(18, 1, TipoDescontoToString(ATitulo.TipoDesconto)),
      CampoTexto(19, 1, rtl::Trim(ATitulo.CodigoMora())), CampoBrancos(20, 28), CampoFixo(48, nosso_numero9)};
  if (tipo_a) {
    campos.push_back(CampoBrancos(57, 6));
    campos.push_back(CampoFixo(63, hoje));
    campos.push_back(CampoTexto(
        71, 1, ocorrencia == "31" ? CompOcorrenciaOutrosDadosToCodigo(ATitulo.OcorrenciaOriginal().ComplementoOutrosDados)
                                  : std::string(" ")));
  } else {
    campos.push_back(CampoBrancos(57, 1));
    campos.push_back(CampoFixo(58, "B"));
    campos.push_back(CampoBrancos(59, 13));
  }
  const std::vector<TCampoCnab> meio = {
      CampoFixo(72, ATitulo.CarteiraEnvio == tceBanco ? "S" : "N"), CampoBrancos(73, 1),
      CampoFixo(74, tipo_a ? emissao : " "), CampoFixo(75, parcela(ATitulo.Parcela)),
      CampoFixo(77, parcela(ATitulo.TotalParcelas)), CampoBrancos(79, 4),
      CampoFixo(83, CentavosCnab(ATitulo.ValorDescontoAntDia, 10, "ValorDescontoAntDia")),
      CampoFixo(93, centesimos_sicredi(CalcularPercentualMulta(ATitulo), 4, "PercentualMulta")), CampoBrancos(97, 12),
      CampoFixo(109, ocorrencia), CampoFixo(111, seu_numero_sicredi(ATitulo)),
      CampoFixo(121, ddmmyy_sicredi(ATitulo.Vencimento())), CampoFixo(127, CentavosCnab(ATitulo.ValorDocumento(), 13, "ValorDocumento")),
      CampoBrancos(140, 9), CampoFixo(149, especie), CampoFixo(150, tipo_a ? (ATitulo.Aceite == atSim ? "S" : "N") : " "),
      CampoFixo(151, ddmmyy_sicredi(ATitulo.DataDocumento)), CampoFixo(157, tipo_a ? protesto : "    "),
      CampoFixo(161, centesimos_sicredi(CalcularMoraDiaria(ATitulo), 13, "ValorMoraJuros")),
      CampoFixo(174, data_ou_zeros_sicredi(ATitulo.DataDesconto)), CampoFixo(180, CentavosCnab(ATitulo.ValorDesconto, 13, "ValorDesconto")),
      CampoFixo(193, tipo_a ? negativacao : "    ")};
  campos.insert(campos.end(), meio.begin(), meio.end());
  if (tipo_a) {
    campos.push_back(CampoFixo(197, "000000000"));
    campos.push_back(CampoFixo(206, CentavosCnab(ATitulo.ValorAbatimento, 13, "ValorAbatimento")));
  } else {
    campos.push_back(CampoFixo(197, std::string(22, '0')));
  }
  const std::string endereco =
      tipo_a ? sacado.Logradouro + "," + sacado.Numero + "," + sacado.Bairro + "," + sacado.Cidade + "," + sacado.UF
             : sacado.Logradouro + "," + sacado.Numero + "," + sacado.Bairro;
  const std::vector<TCampoCnab> pagador = {
      CampoFixo(219, pessoa), CampoFixo(220, tipo_a ? "0" : " "), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
      CampoTexto(235, 40, sem_acento(sacado.NomeSacado)), CampoTexto(275, 40, sem_acento(endereco)),
      CampoFixo(315, "00000"), CampoFixo(320, "000000"), CampoBrancos(326, 1),
      CampoTexto(327, 8, FiltrarDigitos(sacado.CEP))};
  campos.insert(campos.end(), pagador.begin(), pagador.end());
  if (tipo_a) {
    campos.push_back(CampoFixo(335, "00000"));
    campos.push_back(CampoTexto(340, 14, avalista.CNPJCPF.empty() ? std::string() : DocumentoCnab(avalista.CNPJCPF, 14)));
    campos.push_back(CampoTexto(354, 41, sem_acento(avalista.NomeAvalista)));
  } else {
    campos.push_back(CampoTexto(335, 25, sem_acento(sacado.Cidade)));
    campos.push_back(CampoTexto(360, 2, sacado.UF));
    campos.push_back(CampoFixo(362, "00000"));
    campos.push_back(CampoBrancos(367, 28));
  }
  campos.push_back(CampoFixo(395, sequencia()));
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(campos, 400)));

  // Record 2: the messages (none for a write-off).
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() > 0 && ATitulo.OcorrenciaOriginal().Tipo != toRemessaBaixar) {
    const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
    ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
        {CampoFixo(1, "2"), CampoBrancos(2, 11), CampoFixo(13, nosso_numero9), CampoTexto(22, 80, linha(0)),
         CampoTexto(102, 80, linha(1)), CampoTexto(182, 80, linha(2)), CampoTexto(262, 80, linha(3)),
         CampoFixo(342, seu_numero_sicredi(ATitulo)), CampoBrancos(352, 43), CampoFixo(395, sequencia())},
        400)));
  }

  // Records 5: the informative lines, four to a record.
  const rtl::TStringList& informativo = ATitulo.Informativo();
  for (int primeira = 0; primeira < 8 && primeira < informativo.Count(); primeira += 4) {
    std::vector<TCampoCnab> r5 = {
        CampoFixo(1, "5E"), CampoNumero(3, 5, cedente.CodigoCedente, "CodigoCedente"),
        CampoFixo(8, tipo_a ? seu_numero_sicredi(ATitulo) : CompletarAEsquerda(digitos, 10, U'0')), CampoBrancos(18, 1),
        CampoFixo(19, primeira == 0 ? (tipo_a ? "A" : "C") : "A")};
    for (int i = 0; i < 4; ++i) {
      const int n = primeira + i;
      r5.push_back(CampoFixo(20 + 82 * i, NumeroNoCampo(n + 1, 2, "sequencial do registro")));
      r5.push_back(CampoTexto(22 + 82 * i, 80, n < informativo.Count() ? informativo[n] : std::string()));
    }
    r5.push_back(CampoBrancos(348, 47));
    r5.push_back(CampoFixo(395, sequencia()));
    ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(r5, 400)));
  }

  // Record 6: the guarantor, only with its whole address.
  const auto preenchido = [](const std::string& texto) { return !rtl::Trim(texto).empty(); };
  if (preenchido(avalista.NomeAvalista) && preenchido(avalista.CNPJCPF) && preenchido(avalista.Logradouro) &&
      preenchido(avalista.CEP) && preenchido(avalista.UF) && preenchido(avalista.Cidade)) {
    ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
        {CampoFixo(1, "6"), {2, 15, TLadoPreenchimento::Esquerda, U' ', digitos}, CampoFixo(17, seu_numero_sicredi(ATitulo)),
         CampoFixo(27, "00000"), CampoFixo(32, DocumentoCnab(avalista.CNPJCPF, 14)),
         CampoTexto(46, 41, sem_acento(avalista.NomeAvalista)),
         CampoTexto(87, 45,
                    sem_acento(avalista.Logradouro + "," + avalista.Numero + "," + avalista.Bairro + "," +
                               avalista.Complemento)),
         CampoTexto(132, 20, sem_acento(avalista.Cidade)), CampoTexto(152, 8, FiltrarDigitos(avalista.CEP)), CampoTexto(160, 2, avalista.UF),
         CampoBrancos(162, 233), CampoFixo(395, sequencia())},
        400)));
  }

  // Record 7: the second discount.
  if (ATitulo.ValorDesconto2 > 0 && ATitulo.DataDesconto2 > 0) {
    ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
        {CampoFixo(1, "7"), {2, 15, TLadoPreenchimento::Esquerda, U' ', digitos}, CampoFixo(17, seu_numero_sicredi(ATitulo)),
         CampoFixo(27, DocumentoCnab(sacado.CNPJCPF, 14)), CampoFixo(41, DocumentoCnab(avalista.CNPJCPF, 14)),
         CampoFixo(55, ddmmyy_sicredi(ATitulo.DataDesconto2)), CampoFixo(61, CentavosCnab(ATitulo.ValorDesconto2, 13, "ValorDesconto2")),
         CampoFixo(74, "000000"), CampoFixo(80, std::string(13, '0')), CampoBrancos(93, 302), CampoFixo(395, sequencia())},
        400)));
  }

  // Record 8: the PIX transaction of the slip.
  if (com_pix) {
    ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
        {CampoTexto(1, 1, "8"), CampoTexto(2, 15, digitos), CampoBrancos(17, 1), CampoFixo(18, "H"), CampoBrancos(19, 12),
         CampoFixo(31, seu_numero_sicredi(ATitulo)), {41, 35, TLadoPreenchimento::Esquerda, U' ', ATitulo.QrCode().txId},
         CampoBrancos(76, 319), CampoFixo(395, sequencia())},
        400)));
  }
}

void TOrvoBancoSicredi::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab({CampoFixo(1, "91748"), CampoNumero(6, 5, Boleto().Cedente().CodigoCedente, "CodigoCedente"),
                                   CampoBrancos(11, 384), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
                                  400));
}

std::string TOrvoBancoSicredi::DefineDataDesconto(TOrvoTitulo& ATitulo, const std::string& AFormat) {
  if (ATitulo.ValorDesconto > 0 && ATitulo.DataDesconto > 0 &&
      (ATitulo.TipoDesconto == tdValorFixoAteDataInformada || ATitulo.TipoDesconto == tdPercentualAteDataInformada))
    return rtl::FormatDateTime(AFormat, ATitulo.DataDesconto);
  return std::string(AFormat.size(), '0');
}

std::string TOrvoBancoSicredi::GerarRegistroHeader240(int NumeroRemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string agencia = DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 5, "Agencia");
  const std::string conta = DigitosNoCampo(FiltrarDigitos(cedente.Conta()), 12, "Conta");
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "74800000"), CampoBrancos(9, 9), CampoFixo(18, inscricao_sicredi(cedente)),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoBrancos(33, 20), CampoNumero(53, 5, agencia, "Agencia"),
       CampoBrancos(58, 1), CampoNumero(59, 12, conta, "Conta"), {71, 1, TLadoPreenchimento::Direita, U'0', cedente.ContaDigito},
       CampoTexto(72, 1, cedente.DigitoVerificadorAgenciaConta), CampoTexto(73, 30, cedente.Nome),
       CampoTexto(103, 30, "SICREDI"), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, ddmmyyyy_sicredi(agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoNumero(158, 6, NumeroRemessa, "NumeroRemessa"), CampoNumero(164, 3, fpLayoutVersaoArquivo, "versão do layout"),
       CampoFixo(167, "01600"), CampoBrancos(172, 69)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "74800011R01"), CampoBrancos(12, 2), CampoNumero(14, 3, fpLayoutVersaoLote, "versão do layout"),
       CampoBrancos(17, 1), CampoFixo(18, inscricao_sicredi(cedente)),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)), CampoBrancos(34, 20), CampoNumero(54, 5, agencia, "Agencia"),
       CampoBrancos(59, 1), CampoNumero(60, 12, conta, "Conta"), CampoTexto(72, 1, cedente.ContaDigito),
       CampoTexto(73, 1, cedente.DigitoVerificadorAgenciaConta), CampoTexto(74, 30, cedente.Nome),
       CampoBrancos(104, 80), CampoNumero(184, 8, NumeroRemessa, "NumeroRemessa"),
       CampoFixo(192, ddmmyyyy_sicredi(agora)), CampoFixo(200, "00000000"), CampoBrancos(208, 33)},
      240);
  return MaiusculasAscii(arquivo + "\r\n" + lote);
}

std::string TOrvoBancoSicredi::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = ATitulo.Sacado().SacadoAvalista();
  const bool com_pix = !cedente.PIX().Chave.empty();
  QtdRegsCobranca = com_pix ? 4 : 3;
  const int primeiro = std::max(boleto.ListadeBoletos().IndexOf(&ATitulo), 0) * QtdRegsCobranca;
  const auto numero = [primeiro](int n) { return NumeroNoCampo(primeiro + n, 5, "sequencial do registro"); };
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);

  std::string protesto = "3", dias = "00";
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > vencimento) {
    protesto = "1";
    dias = NumeroNoCampo(DiaCivil(ATitulo.DataProtesto()) - vencimento, 2, "DiasDeProtesto");
  } else if (ATitulo.DataNegativacao() > 0 && DiaCivil(ATitulo.DataNegativacao()) - vencimento >= 3) {
    protesto = "8";
    dias = NumeroNoCampo(DiaCivil(ATitulo.DataNegativacao()) - vencimento, 2, "DiasDeNegativacao");
  }
  if (movimento == "75" || movimento == "76") protesto = "9";

  std::string emissao = "11";  // bank-issued slips, the pre-issued ones included
  if (cedente.ResponEmissao == tbCliEmite) emissao = "22";
  else if (cedente.ResponEmissao == tbBancoReemite) emissao = "41";
  else if (cedente.ResponEmissao == tbBancoNaoReemite) emissao = "52";
  const auto pessoa = [](TOrvoPessoa p, const char* outra) {
    return std::string(p == pFisica ? "1" : p == pJuridica ? "2" : outra);
  };
  const auto documento15 = [](const std::string& doc) {
    return doc.empty() ? std::string(15, ' ') : DocumentoCnab(doc, 15);
  };
  const std::string cep = DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, "CEP");
  const std::string endereco =
      rtl::Trim(sacado.Numero.empty() ? sacado.Logradouro : sacado.Logradouro + ", " + sacado.Numero);
  const double multa = CalcularPercentualMulta(ATitulo);

  const std::string p = MontarRegistroCnab(
      {CampoFixo(1, "74800013"), CampoFixo(9, numero(1)), CampoFixo(14, "P"), CampoBrancos(15, 1),
       CampoFixo(16, movimento), CampoNumero(18, 5, FiltrarDigitos(cedente.Agencia()), "Agencia"), CampoBrancos(23, 1),
       CampoNumero(24, 12, FiltrarDigitos(cedente.Conta()), "Conta"), CampoTexto(36, 1, cedente.ContaDigito), CampoBrancos(37, 1),
       {38, 20, TLadoPreenchimento::Direita, U'0', FiltrarDigitos(MontarCampoNossoNumero(ATitulo))}, CampoFixo(58, "11"),
       CampoTexto(60, 1, DefineCodigoTipoDocumento()), CampoFixo(61, emissao), CampoTexto(63, 15, ATitulo.NumeroDocumento),
       CampoFixo(78, ddmmyyyy_sicredi(ATitulo.Vencimento())), CampoFixo(86, centavos15_sicredi(ATitulo.ValorDocumento(), "ValorDocumento")),
       CampoFixo(101, "00000"), CampoBrancos(106, 1), CampoFixo(107, especie240_sicredi(ATitulo.EspecieDoc)),
       CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(110, ddmmyyyy_sicredi(ATitulo.DataDocumento)),
       CampoTexto(118, 1, DefineCodigoJurosMora(ATitulo)),
       CampoFixo(119, ATitulo.DataMoraJuros > 0 ? ddmmyyyy_sicredi(ATitulo.DataMoraJuros) : std::string("00000000")),
       CampoFixo(127, centesimos_sicredi(ATitulo.ValorMoraJuros, 15, "ValorMoraJuros")),
       CampoTexto(142, 1, TipoDescontoToString(ATitulo.TipoDesconto)), CampoFixo(143, DefineDataDesconto(ATitulo)),
       CampoFixo(151, centavos15_sicredi(ATitulo.ValorDesconto, "ValorDesconto")), CampoFixo(166, centavos15_sicredi(ATitulo.ValorIOF, "ValorIOF")),
       CampoFixo(181, centavos15_sicredi(ATitulo.ValorAbatimento, "ValorAbatimento")), CampoTexto(196, 25, ATitulo.SeuNumero),
       CampoFixo(221, protesto + dias), CampoFixo(224, "1000" "09" "0000000000"), CampoBrancos(240, 1)},
      240);
  const std::string q = MontarRegistroCnab(
      {CampoFixo(1, "74800013"), CampoFixo(9, numero(2)), CampoFixo(14, "Q"), CampoBrancos(15, 1),
       CampoFixo(16, movimento), CampoFixo(18, pessoa(sacado.Pessoa, "9")), CampoFixo(19, documento15(sacado.CNPJCPF)),
       CampoTexto(34, 40, RemoverAcentuacao(sacado.NomeSacado)), CampoTexto(74, 40, RemoverAcentuacao(endereco)),
       CampoTexto(114, 15, RemoverAcentuacao(sacado.Bairro)), CampoFixo(129, cep.substr(0, 5)),
       CampoFixo(134, cep.substr(cep.size() - 3)), CampoTexto(137, 15, RemoverAcentuacao(sacado.Cidade)),
       {152, 2, TLadoPreenchimento::Esquerda, U' ', sacado.UF}, CampoFixo(154, pessoa(avalista.Pessoa, "0")),
       CampoFixo(155, documento15(avalista.CNPJCPF)), CampoTexto(170, 40, RemoverAcentuacao(avalista.NomeAvalista)),
       CampoFixo(210, "000"), CampoBrancos(213, 28)},
      240);
  const auto data_desconto = [](Currency valor, TDateTime data) {
    return valor != 0 ? ddmmyyyy_sicredi(data) : std::string("00000000");
  };
  const std::string r = MontarRegistroCnab(
      {CampoFixo(1, "74800013"), CampoFixo(9, numero(3)), CampoFixo(14, "R"), CampoBrancos(15, 1),
       CampoFixo(16, movimento), CampoTexto(18, 1, TipoDescontoToString(ATitulo.TipoDesconto2)),
       CampoFixo(19, data_desconto(ATitulo.ValorDesconto2, ATitulo.DataDesconto2)),
       CampoFixo(27, centavos15_sicredi(ATitulo.ValorDesconto2, "ValorDesconto2")), CampoTexto(42, 1, TipoDescontoToString(ATitulo.TipoDesconto3)),
       CampoFixo(43, data_desconto(ATitulo.ValorDesconto3, ATitulo.DataDesconto3)),
       CampoFixo(51, centavos15_sicredi(ATitulo.ValorDesconto3, "ValorDesconto3")), CampoFixo(66, "2"),
       CampoFixo(67, ATitulo.DataMulta > 0 ? ddmmyyyy_sicredi(ATitulo.DataMulta) : std::string("00000000")),
       CampoFixo(75, multa > 0 ? centesimos_sicredi(multa, 15, "PercentualMulta") : std::string(15, '0')), CampoBrancos(90, 110),
       CampoFixo(200, "00000000" "000" "00000" "0" "000000000000"), CampoBrancos(229, 2), CampoFixo(231, "0"),
       CampoBrancos(232, 9)},
      240);
  std::string texto = p + "\r\n" + q + "\r\n" + r;
  if (!com_pix) return MaiusculasAscii(texto);
  // The key and the transaction id go out as they are.
  return texto + "\r\n" +
         MontarRegistroCnab({CampoFixo(1, "74800013"), CampoFixo(9, numero(4)), CampoFixo(14, "Y"), CampoBrancos(15, 1),
                             CampoFixo(16, "0104"), CampoBrancos(20, 62), CampoTexto(82, 77, cedente.PIX().Chave),
                             CampoTexto(159, 35, ATitulo.QrCode().txId), CampoBrancos(194, 47)},
                            240);
}

std::string TOrvoBancoSicredi::GerarRegistroTrailler240(rtl::TStringList&) {
  const int64_t titulos = Boleto().ListadeBoletos().Count();
  const int64_t segmentos = titulos * QtdRegsCobranca;
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoFixo(4, "00015"), CampoBrancos(9, 9),
       CampoFixo(18, NumeroNoCampo(segmentos + 2, 6, "quantidade de registros")), CampoFixo(24, std::string(24, '0') + std::string(17, '0')),
       CampoFixo(65, std::string(51, '0')), CampoBrancos(116, 125)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "74899999"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(segmentos + 4, 6, "quantidade de registros")), CampoFixo(30, "000000"), CampoBrancos(36, 205)},
      240);
  return lote + "\r\n" + arquivo;
}

namespace {

// The maximum nosso número of the layout, 9 while a return is read and its constructor value
// again afterwards, also when the file is refused half-way.
struct LarguraDeLeitura {
  TOrvoBanco& banco;
  int original;
  LarguraDeLeitura(TOrvoBanco& b, int o) : banco(b), original(o) { banco.SetTamanhoMaximoNossoNum(9); }
  ~LarguraDeLeitura() { banco.SetTamanhoMaximoNossoNum(original); }
  LarguraDeLeitura(const LarguraDeLeitura&) = delete;
  LarguraDeLeitura& operator=(const LarguraDeLeitura&) = delete;
};

// A date written year first ("yyyymmdd") from `pos`; 0 when it does not read.
TDateTime data_aaaammdd_sicredi(std::string_view linha, int pos) {
  return DataRetornoReordenada(linha, pos, 8, Copiar(linha, pos + 6, 2) + Copiar(linha, pos + 4, 2) + Copiar(linha, pos, 4));
}

std::string especie_da_letra_sicredi(const std::string& letra, const std::string& atual) {
  struct Linha {
    std::string_view letra, especie;
  };
  static constexpr Linha kLetras[] = {{"", "OS"},  {"K", "OS"}, {"A", "DMI"}, {"B", "DR"}, {"C", "NP"}, {"D", "NR"},
                                      {"E", "NS"}, {"G", "RC"}, {"H", "LC"},  {"I", "ND"}, {"J", "DSI"}};
  for (const Linha& l : kLetras)
    if (l.letra == letra) return std::string(l.especie);
  return atual;
}

}  // namespace

int TOrvoBancoSicredi::DefinePosicaoNossoNumeroRetorno() { return 48; }

std::string TOrvoBancoSicredi::DefineNossoNumeroRetorno(const std::string& Retorno) {
  const int largura = fpAOwner.TamanhoMaximoNossoNum() - (Boleto().LerNossoNumeroCompleto ? 0 : 1);
  return Copiar(Retorno, DefinePosicaoNossoNumeroRetorno(), largura);
}

void TOrvoBancoSicredi::LerRetorno400(rtl::TStringList& ARetorno) {
  LarguraDeLeitura largura(fpAOwner, 5);
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw EOrvoBoleto(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  std::string documento = rtl::Trim(Copiar(header, 32, 14));
  const std::string codigo = rtl::Trim(Copiar(header, 27, 5));
  boleto.NumeroArquivo = InteiroRetorno(header, 111, 7, 0);
  boleto.DataArquivo = data_aaaammdd_sicredi(header, 95);
  if (!boleto.LeCedenteRetorno && codigo != FiltrarDigitos(cedente.CodigoCedente))
    throw EOrvoBoleto("Agencia\\Conta do arquivo inválido");
  cedente.TipoInscricao = TOrvoPessoaCedente::pJuridica;
  if (Copiar(documento, 1, 10) != "0000000000") {
    if (!foundation::ErroDoCNPJ(documento).empty()) {
      documento = Copiar(documento, 4, 11);
      cedente.TipoInscricao = TOrvoPessoaCedente::pFisica;
    }
    CNPJCPFRetorno(cedente, header, documento);
  }
  cedente.CodigoCedente = codigo;

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string tipo_registro = Copiar(linha, 1, 1);
    if (tipo_registro == "8") {
      // The PIX data of the title before it; none before the first title.
      if (titulo) {
        TOrvoBoletoPIXQRCode& qr = titulo->QrCode();
        qr.emv = rtl::Trim(Copiar(linha, 135, 256));
        qr.txId = rtl::Trim(Copiar(linha, 21, 35));
        qr.url = rtl::Trim(Copiar(linha, 57, 77));
      }
      continue;
    }
    if (tipo_registro != "1") continue;
    titulo = boleto.CriarTituloNaLista();
    TOrvoTitulo& t = *titulo;
    const std::string carteira = Copiar(linha, 14, 1);
    t.SetCarteira(carteira);
    const bool simples = carteira == "1" || carteira == "A";
    if (simples) {
      t.SetNossoNumero(NossoNumeroRetorno(linha, DefineNossoNumeroRetorno(linha)));
      t.SetVencimento(DataRetorno(linha, 147, 6));
      t.EspecieDoc = especie_da_letra_sicredi(rtl::Trim(Copiar(linha, 175, 1)), t.EspecieDoc);
      t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
      t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    } else {
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 48, 9)));
    }
    t.SeuNumero = Copiar(linha, 117, 10);
    t.NumeroDocumento = t.SeuNumero;
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    if (InteiroRetorno(linha, 329, 8, 0) != 0) t.DataCredito = data_aaaammdd_sicredi(linha, 329);
    const int codigo_ocorrencia = InteiroRetorno(linha, 109, 2, 0);
    const TOrvoTipoOcorrencia tipo = fpAOwner.CodOcorrenciaToTipo(codigo_ocorrencia);
    t.OcorrenciaOriginal().Tipo = tipo;
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (codigo_ocorrencia == 19) {
      const std::string resposta = Copiar(linha, 295, 1);
      t.MotivoRejeicaoComando().Add(resposta);
      t.DescricaoMotivoRejeicaoComando().Add(resposta == "A" ? "A - Aceito" : "D - Desprezado");
      continue;
    }
    for (int n = 0; n < (simples ? 5 : 1); ++n) {
      const std::string motivo = Copiar(linha, 319 + 2 * n, 2);
      if (n > 0 && (motivo == "00" || rtl::Trim(motivo).empty())) continue;
      t.MotivoRejeicaoComando().Add(motivo);
      t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(tipo, motivo));
    }
  }
}

void TOrvoBancoSicredi::LerRetorno240(rtl::TStringList& ARetorno) {
  LarguraDeLeitura largura(fpAOwner, 5);
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 1) != fpNumero)
    throw EOrvoBoleto("\"" + boleto.NomeArqRetorno + "\" não é um arquivo de retorno do(a) " +
                      rtl::Utf8UpperCase(fpNome));
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  if (boleto.LeCedenteRetorno)
    cedente.TipoInscricao =
        InteiroRetorno(header, 18, 1, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  const std::string documento = cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? Copiar(header, 19, 14)
                                                                                      : Copiar(header, 22, 11);
  const std::string codigo = Copiar(header, 33, 5);
  const std::string agencia = Copiar(header, 54, 4);
  const std::string digito_agencia = Copiar(header, 58, 1);
  const std::string conta = Copiar(header, 59, 12);
  const std::string digito_conta = Copiar(header, 71, 1);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  const std::string& lote = ARetorno[1];
  if (const std::string dia = Copiar(lote, 200, 2); dia != "00" && !rtl::Trim(dia).empty())
    boleto.DataCreditoLanc = DataRetorno(lote, 200, 8);
  ValidarDadosRetorno(agencia, codigo, "", true);
  // The beneficiary keeps the inscription kind it has (read from the file with LeCedenteRetorno).
  cedente.Nome = nome;
  if (Copiar(documento, 1, 10) != "0000000000") CNPJCPFRetorno(cedente, header, documento);
  cedente.CodigoCedente = codigo;
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = FiltrarDigitos(digito_agencia);
  cedente.SetConta(conta);
  cedente.ContaDigito = digito_conta;

  boleto.ListadeBoletos().Clear();
  const int ultima = ARetorno.Count() - 2;  // the last line is the file trailer
  for (int i = 1; i <= ultima; ++i) {
    const std::string& t_linha = ARetorno[i];
    if (Copiar(t_linha, 14, 1) != "T") continue;
    // Its U and Y are the next lines, blank lines aside (a title without its U refuses the file
    // once it is read).
    static const std::string sem_linha;
    const int u = LinhaSeguinteRetorno(ARetorno, i);
    const int y = LinhaSeguinteRetorno(ARetorno, u);
    const std::string& u_linha = u <= ultima && Copiar(ARetorno[u], 14, 1) == "U" ? ARetorno[u] : sem_linha;
    const std::string& y_linha = y <= ultima && Copiar(ARetorno[y], 14, 1) == "Y" ? ARetorno[y] : sem_linha;
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    TOrvoSacado& sacado = t.Sacado();
    const std::string pessoa = Copiar(t_linha, 133, 1);
    sacado.Pessoa = pessoa == "1" ? pFisica : pessoa == "2" ? pJuridica : pOutras;
    sacado.CNPJCPF = sacado.Pessoa == pFisica    ? Copiar(t_linha, 138, 11)
                     : sacado.Pessoa == pJuridica ? Copiar(t_linha, 135, 14)
                                                  : Copiar(t_linha, 134, 15);
    sacado.NomeSacado = rtl::Trim(Copiar(t_linha, 149, 40));
    t.NumeroDocumento = rtl::Trim(Copiar(t_linha, 59, 15));
    t.SeuNumero = rtl::Trim(Copiar(t_linha, 106, 25));
    t.SetCarteira(Copiar(t_linha, 58, 1));
    t.SetNossoNumero(
        NossoNumeroRetorno(t_linha, rtl::Trim(Copiar(t_linha, 38, boleto.LerNossoNumeroCompleto ? 9 : 8))));
    t.SetVencimento(DataRetorno(t_linha, 74, 8));
    t.SetValorDocumento(ValorRetorno(t_linha, 82, 15));
    t.ValorDespesaCobranca = ValorRetorno(t_linha, 199, 15);
    LerValoresSegmentoU(u_linha, t);
    t.ValorPago = ValorRetorno(u_linha, 78, 15);
    t.ValorRecebido = ValorRetorno(u_linha, 93, 15);
    t.DataOcorrencia = DataRetorno(u_linha, 138, 8);
    t.DataCredito = rtl::Trim(Copiar(u_linha, 146, 2)).empty() ? t.DataOcorrencia : DataRetorno(u_linha, 146, 8);
    const TOrvoTipoOcorrencia tipo = fpAOwner.CodOcorrenciaToTipo(InteiroRetorno(t_linha, 16, 2, 0));
    t.OcorrenciaOriginal().Tipo = tipo;
    PreencherPIXDinamico(t, rtl::Trim(Copiar(y_linha, 82, 77)), rtl::Trim(Copiar(y_linha, 159, 35)));
    for (int pos = 214; pos <= 222; pos += 2) {
      const std::string motivo = Copiar(t_linha, pos, 2);
      if (rtl::Trim(motivo).empty()) continue;
      t.MotivoRejeicaoComando().Add(motivo);
      t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(tipo, motivo));
    }
  }
}

}  // namespace orvo::boleto
