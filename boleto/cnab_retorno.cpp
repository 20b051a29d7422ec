// boleto/cnab_retorno.cpp — the generic CNAB 400 and CNAB 240 return readers of the base bank
// layout, and the check that a return file belongs to the beneficiary.
#include "boleto/cnab_retorno.h"

#include <cstdint>

#include "boleto/banco.h"
#include "boleto/banco_base.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/pix_brcode.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

// Decimal digits only: the record fields never hold signs or hexadecimal forms.
bool inteiro_decimal(std::string_view texto, int32_t& valor) {
  if (texto.empty() || texto.size() > 9) return false;
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  return rtl::TryStrToInt(texto, valor);
}

}  // namespace

void ExigirLinhasRetorno(const rtl::TStringList& ARetorno) {
  if (ARetorno.Count() < 2)
    throw EOrvoBoleto("Arquivo de retorno incompleto: " + std::to_string(ARetorno.Count()) +
                      " linha(s), esperados o header e ao menos o trailer.");
}

void ExigirLarguraLinha(const std::string& ALinha, int Indice, std::size_t Largura) {
  if (ALinha.size() < Largura)
    throw EOrvoBoleto("Linha " + std::to_string(Indice + 1) + " do arquivo de retorno com " +
                      std::to_string(ALinha.size()) + " caracteres, esperados " + std::to_string(Largura) + ".");
}

void ExigirArquivoRetornoInteiro(const rtl::TStringList& ARetorno, std::size_t Largura) {
  ExigirLinhasRetorno(ARetorno);
  int ultima = -1;
  for (int i = 0; i < ARetorno.Count(); ++i) {
    if (rtl::Trim(ARetorno[i]).empty()) continue;
    if (ARetorno[i].size() != Largura)
      throw EOrvoBoleto("Linha " + std::to_string(i + 1) + " do arquivo de retorno com " +
                        std::to_string(ARetorno[i].size()) + " caracteres, esperados " + std::to_string(Largura) +
                        ".");
    ultima = i;
  }
  const int posicao_tipo = Largura == 240 ? 8 : 1;
  for (int i = 0; i < ARetorno.Count(); ++i) {
    if (rtl::Trim(ARetorno[i]).empty()) continue;
    const std::string tipo = Copiar(ARetorno[i], posicao_tipo, 1);
    if (tipo < "0" || tipo > "9")
      throw EOrvoBoleto("Linha " + std::to_string(i + 1) + " do arquivo de retorno: tipo de registro \"" + tipo +
                        "\" na posição " + std::to_string(posicao_tipo) + " não é um número.");
  }
  if (ultima <= 0 || Copiar(ARetorno[ultima], posicao_tipo, 1) != "9")
    throw EOrvoBoleto("Linha " + std::to_string(ultima + 1) +
                      " do arquivo de retorno não é o trailer do arquivo (registro 9): o arquivo está incompleto.");
}

std::string MensagemCampoRetorno(const rtl::TStringList& ARetorno, const EOrvoCampoRetorno& AErro) {
  const auto linha = [&](int i) {
    return "Linha " + std::to_string(i + 1) + " do arquivo de retorno: " + AErro.what();
  };
  for (int i = 0; i < ARetorno.Count(); ++i)
    if (ARetorno[i].data() == AErro.Origem() && ARetorno[i] == AErro.Linha()) return linha(i);
  for (int i = 0; i < ARetorno.Count(); ++i)
    if (ARetorno[i] == AErro.Linha()) return linha(i);
  return AErro.what();
}

namespace {

std::string posicoes(int pos, int n) {
  return "posições " + std::to_string(pos) + " a " + std::to_string(pos + n - 1);
}

}  // namespace

rtl::Currency ValorRetorno(std::string_view ALinha, int pos, int n) {
  const std::string campo = Copiar(ALinha, pos, n);
  const std::string texto = rtl::Trim(campo);
  int64_t centavos = 0;
  if (texto.empty()) return Currency();
  if (foundation::FiltrarDigitos(texto) != texto || !rtl::TryStrToInt64(texto, centavos) ||
      centavos > INT64_MAX / 100)
    throw EOrvoCampoRetorno(ALinha, "valor \"" + campo + "\" nas " + posicoes(pos, n) + " não é um número.");
  return Currency::DeEscalado(centavos * 100);
}

rtl::TDateTime DataRetorno(std::string_view ALinha, int pos, int n) {
  const std::string texto = Copiar(ALinha, pos, n);
  if (rtl::Trim(texto).empty() || texto.find_first_not_of('0') == std::string::npos) return 0;
  const auto erro = [&] {
    return EOrvoCampoRetorno(ALinha, "data \"" + texto + "\" nas " + posicoes(pos, n) + " não é uma data válida.");
  };
  if (texto.size() != static_cast<std::size_t>(n) || foundation::FiltrarDigitos(texto) != texto) throw erro();
  const std::string data = texto.substr(0, 2) + "/" + texto.substr(2, 2) + "/" + texto.substr(4);
  const TDateTime lida = foundation::TextoParaDataHoraOuPadrao(data, n == 6 ? "DD/MM/YY" : "DD/MM/YYYY", 0);
  if (lida <= 0) throw erro();
  return lida;
}

rtl::TDateTime DataRetornoReordenada(std::string_view ALinha, int pos, int n, const std::string& ADiaMesAno) {
  try {
    return DataRetorno(ADiaMesAno, 1, static_cast<int>(ADiaMesAno.size()));
  } catch (const EOrvoCampoRetorno&) {
    throw EOrvoCampoRetorno(ALinha, "data \"" + Copiar(ALinha, pos, n) + "\" nas " + posicoes(pos, n) +
                                        " não é uma data válida.");
  }
}

void LerValoresSegmentoU(std::string_view ALinha, TOrvoTitulo& ATitulo) {
  ATitulo.ValorMoraJuros = ValorRetorno(ALinha, 18, 15).ToDouble();
  ATitulo.ValorDesconto = ValorRetorno(ALinha, 33, 15);
  ATitulo.ValorAbatimento = ValorRetorno(ALinha, 48, 15);
  ATitulo.ValorIOF = ValorRetorno(ALinha, 63, 15);
  ATitulo.ValorOutrasDespesas = ValorRetorno(ALinha, 108, 15);
  ATitulo.ValorOutrosCreditos = ValorRetorno(ALinha, 123, 15);
  if (const TDateTime data = DataRetorno(ALinha, 146, 8); data > 0) ATitulo.DataCredito = data;
}

void LerValoresDetalhe400(std::string_view ALinha, TOrvoTitulo& ATitulo) {
  ATitulo.SetValorDocumento(ValorRetorno(ALinha, 153, 13));
  ATitulo.ValorIOF = ValorRetorno(ALinha, 215, 13);
  ATitulo.ValorAbatimento = ValorRetorno(ALinha, 228, 13);
  ATitulo.ValorDesconto = ValorRetorno(ALinha, 241, 13);
  ATitulo.ValorMoraJuros = ValorRetorno(ALinha, 267, 13).ToDouble();
  ATitulo.ValorOutrosCreditos = ValorRetorno(ALinha, 280, 13);
  ATitulo.ValorRecebido = ValorRetorno(ALinha, 254, 13);
}

namespace {
// A code of digits of `n` characters from `pos`, named `nome` in the refusal: blanks read as 0.
int CodigoNumerico(std::string_view ALinha, int pos, int n, const char* nome) {
  return InteiroOuZero(DigitosRetorno(ALinha, pos, n, nome));
}
}  // namespace

std::string NossoNumeroRetorno(std::string_view ALinha, const std::string& ANossoNumero) {
  std::string texto = rtl::Trim(ANossoNumero);
  if (!texto.empty() && (texto.back() == 'P' || texto.back() == 'X')) texto.pop_back();
  if (foundation::FiltrarDigitos(texto) != texto)
    throw EOrvoCampoRetorno(ALinha, "nosso número \"" + ANossoNumero + "\" não é um número.");
  return ANossoNumero;
}

void CNPJCPFRetorno(TOrvoCedente& ACedente, std::string_view ALinha, const std::string& ADocumento) {
  try {
    ACedente.SetCNPJCPF(ADocumento);
  } catch (const std::exception& e) {
    throw EOrvoCampoRetorno(ALinha, "CNPJ/CPF do beneficiário \"" + rtl::Trim(ADocumento) + "\": " + e.what());
  }
}

void DocumentoDoBeneficiarioRetorno(TOrvoCedente& ACedente, std::string_view ALinha, const std::string& ADocumento) {
  const std::string texto = rtl::Trim(ADocumento);
  if (texto.find_first_not_of('0') == std::string::npos) return;
  CNPJCPFRetorno(ACedente, ALinha, ADocumento);
}

std::string DigitosRetorno(std::string_view ALinha, int pos, int n, const char* nome) {
  const std::string campo = Copiar(ALinha, pos, n);
  std::string texto = rtl::Trim(campo);
  if (foundation::FiltrarDigitos(texto) != texto)
    throw EOrvoCampoRetorno(ALinha, std::string(nome) + " \"" + campo + "\" nas " + posicoes(pos, n) + " não é um número.");
  return texto;
}

int CodigoRetorno(std::string_view ALinha, int pos, int n) { return CodigoNumerico(ALinha, pos, n, "código"); }

int OcorrenciaRetorno(std::string_view ALinha, int pos) { return CodigoNumerico(ALinha, pos, 2, "ocorrência"); }

void LerMotivosSegmentoT(std::string_view ALinha, int pos, TOrvoTitulo& ATitulo, TOrvoBancoClass& ABanco) {
  for (int p = pos; p < pos + 10; p += 2) {
    const std::string motivo = Copiar(ALinha, p, 2);
    if (rtl::Trim(motivo).empty()) continue;
    ATitulo.MotivoRejeicaoComando().Add(motivo);
    ATitulo.DescricaoMotivoRejeicaoComando().Add(DescricaoMotivoRetorno(ABanco, ATitulo.OcorrenciaOriginal().Tipo, motivo));
  }
}

int MotivoNumericoRetorno(std::string_view ALinha, int pos, int n) {
  int32_t numero = 0;
  return inteiro_decimal(rtl::Trim(Copiar(ALinha, pos, n)), numero) ? numero : 0;
}

std::string DescricaoMotivoRetorno(TOrvoBancoClass& ABanco, TOrvoTipoOcorrencia ATipo, const std::string& AMotivo) {
  int32_t numero = 0;
  return inteiro_decimal(rtl::Trim(AMotivo), numero) ? ABanco.CodMotivoRejeicaoToDescricao(ATipo, numero)
                                          : ABanco.CodMotivoRejeicaoToDescricao(ATipo, AMotivo);
}

void ExigirSegmentoRetorno240(const std::string& ALinha, int Indice, std::string_view ALidos) {
  const std::string segmento = Copiar(ALinha, 14, 1);
  if (!segmento.empty() && ALidos.find(segmento) != std::string_view::npos) return;
  std::string lidos;
  for (std::size_t i = 0; i < ALidos.size(); ++i)
    lidos += (i == 0 ? "" : i + 1 == ALidos.size() ? " nem " : ", ") + std::string(1, ALidos[i]);
  throw EOrvoBoleto("Linha " + std::to_string(Indice + 1) + " do arquivo de retorno: segmento \"" + segmento +
                    "\" na posição 14 não é " + lidos + ".");
}

bool SegmentoTURetorno240(const std::string& ALinha, int Indice) {
  if (Copiar(ALinha, 14, 1) == "Y") return false;
  ExigirSegmentoRetorno240(ALinha, Indice, "TU");
  return true;
}

void ExigirSegmentoUDosTitulos240(const rtl::TStringList& ARetorno) {
  const auto erro = [](int i, const std::string& texto) {
    return EOrvoBoleto("Linha " + std::to_string(i + 1) + " do arquivo de retorno: " + texto);
  };
  // Built only for the refusal, never for every line read.
  const auto do_titulo = [](int linha) { return " do título da linha " + std::to_string(linha + 1) + "."; };
  int titulo = -1;       // the line of the latest segment T of the lot
  bool sem_u = false;    // that segment T still waits for its U
  for (int i = 1; i < ARetorno.Count(); ++i) {
    const std::string& linha = ARetorno[i];
    if (rtl::Trim(linha).empty()) continue;
    const bool detalhe = Copiar(linha, 8, 1) == "3";
    const std::string segmento = detalhe ? Copiar(linha, 14, 1) : std::string();
    if (sem_u) {
      if (segmento != "U")
        throw erro(i, (detalhe ? "segmento \"" + segmento + "\" na posição 14"
                               : "tipo de registro \"" + Copiar(linha, 8, 1) + "\" na posição 8") +
                          " não é o segmento U" + do_titulo(titulo));
      sem_u = false;
    } else if (!detalhe) {
      titulo = -1;  // a lot's header or trailer: the next lot's titles are its own
    } else if (segmento == "T") {
      titulo = i;
      sem_u = true;
    } else if (segmento == "U") {
      if (titulo < 0) throw erro(i, "segmento \"U\" na posição 14 não tem antes dele o segmento T do seu título.");
      throw erro(i, "segmento \"U\" na posição 14 é um segundo segmento U" + do_titulo(titulo));
    }
  }
  if (sem_u) throw erro(titulo, "o arquivo termina no segmento T do título, sem o seu segmento U.");
}

int LinhaSeguinteRetorno(const rtl::TStringList& ARetorno, int Indice) {
  do ++Indice;
  while (Indice < ARetorno.Count() && rtl::Trim(ARetorno[Indice]).empty());
  return Indice;
}

void LerSegmentosRetorno240(const rtl::TStringList& ARetorno, TOrvoBoleto& ABoleto, std::string_view AOutros,
                            bool AOutrosIgnorados, const TLeitorSegmento240& ASegmentoT,
                            const TLeitorSegmento240& AOutro) {
  const std::string lidos = "T" + std::string(AOutros);
  // (a layout that reads T and U and refuses other letters still skips a Y)
  const bool so_tu = !AOutrosIgnorados && AOutros == "U";
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 8, 1) != "3") continue;
    const std::string segmento = Copiar(linha, 14, 1);
    if (so_tu && !SegmentoTURetorno240(linha, i)) continue;
    const bool lido = !segmento.empty() && lidos.find(segmento) != std::string::npos;
    if (!lido) {
      if (AOutrosIgnorados) continue;
      ExigirSegmentoRetorno240(linha, i, lidos);
    }
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      titulo = ABoleto.CriarTituloNaLista();
      ASegmentoT(linha, *titulo);
    } else if (titulo) {
      ExigirLarguraLinha(linha, i, 240);
      AOutro(linha, *titulo);
    }
  }
}

void LerSegmentoTRetorno240(const std::string& ALinha, TOrvoTitulo& ATitulo, TOrvoBancoClass& ABanco,
                            int APosicaoNossoNumero, int ALarguraNossoNumero) {
  const int ocorrencia = OcorrenciaRetorno(ALinha, 16);
  ATitulo.SeuNumero = Copiar(ALinha, 106, 25);
  ATitulo.NumeroDocumento = Copiar(ALinha, 59, 15);
  ATitulo.SetCarteira(Copiar(ALinha, 58, 1));
  if (const TDateTime vencimento = DataRetorno(ALinha, 74, 8); vencimento > 0) ATitulo.SetVencimento(vencimento);
  ATitulo.SetValorDocumento(ValorRetorno(ALinha, 82, 15));
  ATitulo.SetNossoNumero(NossoNumeroRetorno(ALinha, Copiar(ALinha, APosicaoNossoNumero, ALarguraNossoNumero)));
  ATitulo.ValorDespesaCobranca = ValorRetorno(ALinha, 199, 15);
  ATitulo.OcorrenciaOriginal().Tipo = ABanco.CodOcorrenciaToTipo(ocorrencia);
  LerMotivosSegmentoT(ALinha, 214, ATitulo, ABanco);
}

void LerSegmentoURetorno240(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  LerValoresSegmentoU(ALinha, ATitulo);
  ATitulo.ValorRecebido = ValorRetorno(ALinha, 78, 15);
  if (const TDateTime data = DataRetorno(ALinha, 138, 8); data > 0) ATitulo.DataOcorrencia = data;
}

int NumeroBancoRetorno(std::string_view ALinha, int pos) {
  int32_t numero = 0;
  return inteiro_decimal(rtl::Trim(Copiar(ALinha, pos, 3)), numero) ? numero : -1;
}

int InteiroRetorno(std::string_view ALinha, int pos, int n, int padrao) {
  const std::string campo = Copiar(ALinha, pos, n);
  const std::string texto = rtl::Trim(campo);
  if (texto.empty()) return padrao;
  int32_t valor = 0;
  if (!inteiro_decimal(texto, valor))
    throw EOrvoCampoRetorno(ALinha, "campo \"" + campo + "\" nas " + posicoes(pos, n) + " não é um número.");
  return valor;
}

namespace {

std::string nao_e_do_banco(TOrvoBoleto& boleto, const std::string& nome) {
  return boleto.NomeArqRetorno + "não é um arquivo de retorno do " + nome;
}

// The beneficiary's document, or nothing when the beneficiary refuses it.
bool aceitar_documento(TOrvoCedente& cedente, const std::string& documento) {
  try {
    cedente.SetCNPJCPF(documento);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The reasons of a CNAB 400 detail: occurrence 19 carries the one letter of the protest
// instruction answer; the others carry five reason codes.
void motivos_400(TOrvoBanco& banco, TOrvoTitulo& titulo, const std::string& linha, int codigo) {
  const TOrvoTipoOcorrencia tipo = titulo.OcorrenciaOriginal().Tipo;
  const auto adicionar = [&](const std::string& motivo) {
    titulo.MotivoRejeicaoComando().Add(motivo);
    titulo.DescricaoMotivoRejeicaoComando().Add(DescricaoMotivoRetorno(banco.BancoClass(), tipo, motivo));
  };
  if (codigo == 19) {
    const std::string letra = Copiar(linha, 295, 1);
    titulo.MotivoRejeicaoComando().Add(letra);
    titulo.DescricaoMotivoRejeicaoComando().Add(letra == "A" ? "A - Aceito" : "D - Desprezado");
    return;
  }
  const auto motivo_em = [&linha](int pos) {
    std::string motivo = Copiar(linha, pos, 2);
    return rtl::Trim(motivo).empty() ? std::string("00") : motivo;
  };
  const std::string primeiro = motivo_em(319);
  int32_t numero = 0;
  const bool numerico = inteiro_decimal(primeiro, numero);
  switch (codigo) {
    case 2: case 6: case 9: case 10: case 12: case 13: case 14: case 15: case 17: case 33:
      adicionar(primeiro);
      break;
    default:
      if (!numerico || numero != 0) {
        adicionar(primeiro);
      } else {
        titulo.MotivoRejeicaoComando().Add("00");
        titulo.DescricaoMotivoRejeicaoComando().Add("Sem Motivo");
      }
  }
  for (int pos = 321; pos <= 327; pos += 2) {
    const std::string motivo = motivo_em(pos);
    if (inteiro_decimal(motivo, numero) && numero == 0) continue;
    adicionar(motivo);
  }
}

}  // namespace

void TOrvoBancoClass::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  if (NumeroBancoRetorno(header, 77) != fpNumero) throw EOrvoBoleto(nao_e_do_banco(boleto, fpNome));

  const std::string codigo_cedente = rtl::Trim(Copiar(header, 27, 20));
  const std::string nome_cedente = rtl::Trim(Copiar(header, 47, 30));
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  if (const TDateTime data = DataRetorno(header, 95, 6); data > 0) boleto.DataArquivo = data;
  if (const TDateTime data = DataRetorno(header, 380, 6); data > 0) boleto.DataCreditoLanc = data;

  const std::string& primeira = ARetorno[1];
  ExigirLarguraLinha(primeira, 1, 400);
  const std::string agencia = rtl::Trim(Copiar(primeira, DefinePosicaoAgenciaRetorno(), TamanhoAgencia()));
  const int tamanho_conta = DefineTamanhoCampoConta();
  const std::string conta = rtl::Trim(Copiar(primeira, DefinePosicaoContaRetorno(), tamanho_conta));
  const std::string digito_conta = Copiar(primeira, DefinePosicaoContaRetorno() + tamanho_conta, 1);
  const bool pessoa_fisica = InteiroRetorno(primeira, 2, 2, -1) == 11;
  const std::string documento = pessoa_fisica ? Copiar(primeira, 7, 11) : Copiar(primeira, 4, 14);

  ValidarDadosRetorno(agencia, conta, "", false);
  if (!boleto.LeCedenteRetorno && codigo_cedente != foundation::CompletarAEsquerda(cedente.CodigoCedente, 20, U'0'))
    throw EOrvoBoleto("Código da Empresa do arquivo inválido");
  cedente.TipoInscricao = pessoa_fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    DocumentoDoBeneficiarioRetorno(cedente, primeira, documento);
    cedente.CodigoCedente = codigo_cedente;
    cedente.Nome = nome_cedente;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = digito_conta;
  }

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string tipo = Copiar(linha, 1, 1);
    if (tipo == "4") {
      LerRetorno400Transacao4(titulo, linha);
      continue;
    }
    if (tipo != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    titulo = boleto.CriarTituloNaLista();
    titulo->SeuNumero = Copiar(linha, 38, 25);
    titulo->NumeroDocumento = Copiar(linha, 117, 10);
    std::string codigo_texto = Copiar(linha, 109, 2);
    if (codigo_texto == "  ") codigo_texto = "00";
    int32_t codigo = 0;
    if (!inteiro_decimal(codigo_texto, codigo))
      throw EOrvoBoleto("Linha " + std::to_string(i + 1) + " do arquivo de retorno: código de ocorrência \"" +
                        codigo_texto + "\" inválido.");
    titulo->OcorrenciaOriginal().Tipo = fpAOwner.CodOcorrenciaToTipo(codigo);
    motivos_400(fpAOwner, *titulo, linha, codigo);
    if (const TDateTime data = DataRetorno(linha, 111, 6); data > 0) titulo->DataOcorrencia = data;
    if (const TDateTime data = DataRetorno(linha, 147, 6); data > 0) titulo->SetVencimento(data);
    LerValoresDetalhe400(linha, *titulo);
    titulo->ValorPago = titulo->ValorRecebido;
    titulo->SetNossoNumero(NossoNumeroRetorno(linha, DefineNossoNumeroRetorno(linha)));
    titulo->SetCarteira(Copiar(linha, DefinePosicaoCarteiraRetorno(), 3));
    titulo->ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    titulo->ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    titulo->Liquidacao().Banco = InteiroRetorno(linha, 166, 3, -1);
    titulo->Liquidacao().Agencia = Copiar(linha, 169, 4);
    titulo->Liquidacao().Origem.clear();
    if (const TDateTime data = DataRetorno(linha, 296, 6); data > 0) titulo->DataCredito = data;
  }
}

void TOrvoBancoClass::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 240);
  if (NumeroBancoRetorno(header, 1) != fpNumero) throw EOrvoBoleto(nao_e_do_banco(boleto, fpNome));
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string documento = DefinerCnpjCPFRetorno240(header);
  const std::string convenio = rtl::Trim(Copiar(header, 33, 20));
  ValidarDadosRetorno("", "", documento, false);
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    if (!aceitar_documento(cedente, documento))
      throw EOrvoBoleto("Linha 1 do arquivo de retorno: CNPJ\\CPF: " + documento +
                        " do arquivo não é um documento válido.");
    cedente.Convenio = convenio;
    cedente.SetAgencia(rtl::Trim(Copiar(header, DefinePosicaoAgenciaRetorno(), 5)));
    cedente.AgenciaDigito = rtl::Trim(Copiar(header, DefinePosicaoAgenciaDigitoRetorno(), 1));
    if (!rtl::Trim(DefineCodigoCedenteHeader240()).empty()) {
      cedente.CodigoCedente = rtl::Trim(Copiar(header, 59, 14));
    } else {
      cedente.SetConta(rtl::Trim(Copiar(header, DefinePosicaoContaRetorno(), 12)));
      cedente.ContaDigito = rtl::Trim(Copiar(header, DefinePosicaoContaDigitoRetorno(), 1));
    }
    cedente.TipoInscricao = Copiar(header, 18, 1) == "1" ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  }

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 8, 1) != "3") continue;
    ExigirLarguraLinha(linha, i, 240);
    if (!SegmentoTURetorno240(linha, i)) continue;
    if (Copiar(linha, 14, 1) == "T") {
      titulo = boleto.CriarTituloNaLista();
      titulo->SeuNumero = DefineSeuNumeroSegmentoT(linha);
      titulo->NumeroDocumento = DefineNumeroDocumentoSegmentoT(linha);
      titulo->SetCarteira(Copiar(linha, DefinePosicaoCarteiraRetorno(), TamanhoCarteira()));
      int32_t carac = 0;
      if (!inteiro_decimal(Copiar(linha, 58, 1), carac))
        throw EOrvoBoleto("Linha " + std::to_string(i + 1) + " do arquivo de retorno: característica do título \"" +
                          Copiar(linha, 58, 1) + "\" inválida.");
      switch (carac) {
        case 1: titulo->CaracTitulo = tcSimples; break;
        case 2: titulo->CaracTitulo = tcVinculada; break;
        case 3: titulo->CaracTitulo = tcCaucionada; break;
        case 4: titulo->CaracTitulo = tcDescontada; break;
        case 5: titulo->CaracTitulo = tcVendor; break;
        default: break;
      }
      if (const TDateTime data = DataRetorno(linha, 74, 8); data > 0) titulo->SetVencimento(data);
      titulo->SetValorDocumento(ValorRetorno(linha, 82, 15));
      titulo->SetNossoNumero(NossoNumeroRetorno(linha, DefineNossoNumeroRetorno(linha)));
      titulo->ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      titulo->OcorrenciaOriginal().Tipo = fpAOwner.CodOcorrenciaToTipo(OcorrenciaRetorno(linha, 16));
      DefineRejeicaoComplementoRetorno(linha, *titulo);
      continue;
    }
    if (!titulo) continue;
    LerValoresSegmentoU(linha, *titulo);
    titulo->ValorRecebido = ValorRetorno(linha, 78, 15);
    // The bank layout gives the occurrence date as "dd/mm/yyyy" from the place it keeps it; blank
    // or zeros is no date, anything else must be a date of the calendar.
    const std::string ocorrencia = DefineDataOcorrenciaSegmentoU(linha);
    std::string digitos;
    for (char c : ocorrencia)
      if (c != '/') digitos += c;
    try {
      if (const TDateTime data = DataRetorno(digitos, 1, 8); data > 0) titulo->DataOcorrencia = data;
    } catch (const EOrvoCampoRetorno&) {
      throw EOrvoCampoRetorno(linha, "data de ocorrência \"" + ocorrencia + "\" do segmento U não é uma data válida.");
    }
    DefineCanalLiquidacaoRetorno240(linha, *titulo);
  }
}

void TOrvoBancoClass::PreencherPIXDinamico(TOrvoTitulo& ATitulo, const std::string& AURL, const std::string& ATxId) {
  if (AURL.empty() || ATxId.empty()) return;
  PreencherPIXDinamicoRetorno(Boleto().Cedente(), ATitulo, AURL, ATxId);
}

bool TOrvoBancoClass::ValidarDadosRetorno(const std::string& AAgencia, const std::string& AContaCedente,
                                          const std::string& ACNPJCPF, bool AValidaCodCedente) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  if (boleto.LeCedenteRetorno) return true;
  if (!ACNPJCPF.empty() && ACNPJCPF != foundation::AlfanumericoMaiusculo(cedente.CNPJCPF()))
    throw EOrvoBoleto("CNPJ\\CPF: " + ACNPJCPF + " do arquivo não corresponde aos dados do Cedente!");
  if (!AContaCedente.empty()) {
    const auto inteiro = [](std::string_view texto) {
      int64_t valor = -1;
      const std::string digitos = foundation::FiltrarDigitos(texto);
      if (digitos.empty() || !rtl::TryStrToInt64(digitos, valor)) return int64_t{-1};
      return valor;
    };
    bool confere = inteiro(AAgencia) >= 0 && inteiro(AAgencia) == inteiro(cedente.Agencia());
    if (AValidaCodCedente) {
      confere = confere && inteiro(AContaCedente) >= 0 && inteiro(AContaCedente) == inteiro(cedente.CodigoCedente);
    } else {
      // The file's account may come zero-filled to its field: its significant digits must end the
      // beneficiary's.
      const std::string digitos = foundation::FiltrarDigitos(cedente.Conta());
      const std::size_t primeiro = AContaCedente.find_first_not_of('0');
      const std::string conta = primeiro == std::string::npos ? std::string("0") : AContaCedente.substr(primeiro);
      confere = confere && digitos.size() >= conta.size() &&
                digitos.compare(digitos.size() - conta.size(), conta.size(), conta) == 0;
    }
    if (!confere)
      throw EOrvoBoleto("Agencia: " + AAgencia + " \\ Conta: " + AContaCedente +
                        " do arquivo não correspondem aos dados do Cedente!");
  }
  return true;
}

void PreencherPIXDinamicoRetorno(const TOrvoCedente& cedente, TOrvoTitulo& titulo, const std::string& url,
                                 const std::string& txid) {
  TOrvoPIXQRCodeDinamico pix;
  pix.IgnoreErrors = true;
  pix.SetMerchantName(cedente.Nome);
  pix.SetMerchantCity(cedente.Cidade);
  pix.SetPostalCode(foundation::CompletarAEsquerda(rtl::Trim(cedente.CEP), 8, U'0'));
  pix.SetURL(url);
  TOrvoBoletoPIXQRCode& qr = titulo.QrCode();
  qr.url = url;
  qr.txId = txid;
  qr.emv = pix.AsString();
}

}  // namespace orvo::boleto
