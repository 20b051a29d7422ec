// The replies of every fiscal printer's driver, read without a serial port: the first byte of the
// input chooses the driver's reply reader, the rest is the bytes the printer sent. A reply the
// reader refuses is refused with the driver's message.
#include <stdexcept>
#include <string>

#include "ecf/bematech/orvo_ecf_bematech.h"
#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/dataregis/orvo_ecf_dataregis.h"
#include "ecf/epson/epson_protocolo.h"
#include "ecf/escecf/escecf_protocolo.h"
#include "ecf/fiscnet/fiscnet_comando.h"
#include "ecf/icash/orvo_ecf_icash.h"
#include "ecf/mecaf/orvo_ecf_mecaf.h"
#include "ecf/ncr/orvo_ecf_ncr.h"
#include "ecf/quattro/orvo_ecf_quattro.h"
#include "ecf/schalter/orvo_ecf_schalter.h"
#include "ecf/sweda/orvo_ecf_sweda.h"
#include "ecf/swedastx/orvo_ecf_swedastx.h"
#include "ecf/urano/orvo_ecf_urano.h"
#include "ecf/yanco/orvo_ecf_yanco.h"
#include "fuzz/alvo_fuzz.h"

namespace {

using namespace orvo::ecf;

enum Leitor : uint8_t {
  kDaruma, kDataRegis, kEpson, kEpsonSemSoma, kEscECF, kFiscNET, kNCR, kSwedaSTX, kUrano,
  kBematech, kBematechMFD, kICash, kMecaf, kSchalter, kYanco, kQuattro, kSweda, kLeitores
};

void Ler(uint8_t escolha, const std::string& r) {
  switch (escolha % kLeitores) {
    case kDaruma:
      (void)TOrvoECFDaruma::ExtraiResposta(r);
      break;
    case kDataRegis:
      (void)TOrvoECFDataRegis::ExtrairResposta(r);
      break;
    case kEpson:
    case kEpsonSemSoma: {
      const bool verificar = escolha % kLeitores == kEpson;
      TOrvoECFEpsonResposta resposta(&verificar);
      resposta.SetResposta(r);
      (void)resposta.DescRetorno();
      for (int i = 0; i <= resposta.Params().Count(); ++i) (void)resposta.Param(i);
      break;
    }
    case kEscECF: {
      TOrvoECFEscECFResposta resposta;
      resposta.SetResposta(r);
      for (int i = 0; i <= resposta.Params().Count(); ++i) (void)resposta.Param(i);
      break;
    }
    case kFiscNET: {
      TOrvoECFFiscNETResposta resposta;
      resposta.SetResposta(r);
      break;
    }
    case kNCR: {
      TOrvoECFNCRResposta resposta;
      resposta.SetResposta(r);
      (void)resposta.DescRetorno();
      for (size_t i = 0; i < resposta.Params().size(); ++i) (void)resposta.Param(i);
      break;
    }
    case kSwedaSTX:
      (void)TOrvoECFSwedaSTX::ExpandeRepeticoes(TOrvoECFSwedaSTX::ExtraiTextoDosBlocos(r));
      (void)TOrvoECFSwedaSTX::RemoveBlocosDeEstado(r);
      break;
    case kBematech:
    case kBematechMFD: {
      // The second byte chooses the reply's length of data (a negative one: the variable reply).
      if (r.empty()) break;
      int32_t st1 = 0, st2 = 0, st3 = 0;
      std::string erro;
      (void)TOrvoECFBematech::InterpretaResposta(r.substr(1), static_cast<int8_t>(r[0]), escolha % kLeitores == kBematechMFD,
                                                 (r[0] & 1) != 0, st1, st2, st3, erro);
      break;
    }
    case kICash: {
      int32_t st1 = 0, st2 = 0;
      (void)TOrvoECFICash::ExtraiResposta(r, (escolha & 0x80) != 0, st1, st2);
      break;
    }
    case kMecaf: {
      int32_t codigo = 0;
      (void)TOrvoECFMecaf::ExtraiResposta(r, codigo);
      (void)TOrvoECFMecaf::MensagemErro(codigo);
      break;
    }
    case kSchalter: {
      int codigo = 0;
      std::string erro;
      (void)TOrvoECFSchalter::InterpretaResposta(r, (escolha & 0x80) != 0, "Schalter", codigo, erro);
      break;
    }
    case kYanco: {
      // The reply answers the frame of a status request of sequence 1.
      int32_t seq = 0;
      std::string codigo;
      (void)TOrvoECFYanco::ExtraiResposta(r, TOrvoECFYanco::EmoldurarComando("01", seq), codigo);
      (void)TOrvoECFYanco::TextoErro(codigo);
      break;
    }
    case kQuattro:
    case kSweda: {
      // The sequence of the last positive reply, against which the paper status is read.
      std::string seq = "0001", erro;
      bool fim = false, pouco = false;
      for (int vez = 0; vez < 2; ++vez) {
        if (escolha % kLeitores == kQuattro)
          (void)TOrvoECFQuattro::InterpretaResposta(r, seq, erro, fim, pouco);
        else
          (void)TOrvoECFSweda::InterpretaResposta(r, (escolha & 0x80) != 0 ? 'B' : 'C', seq, erro, pouco);
      }
      break;
    }
    default:
      (void)TOrvoECFUrano::MensagemStatus(r);
      break;
  }
}

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  try {
    Ler(data[0], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  } catch (const std::exception&) {
    // A malformed reply is refused with the driver's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  // Epson: status words C0 01 / 00 05, return code, fields (one escaped), its checksum.
  std::string epson = "\x02\x82" + Byte(0) + "\x05\x1C\xC0\x01\x1C" + Byte(0) + Byte(0) + "\x1C\x01\x02\x1C\x1C" "12\x1B\x1C" "3\x1C" "ok\x03";
  epson += ChecksumEpson(epson);
  // ESC/ECF: a data block "12|34" with its sum, and a 6-byte status answer.
  std::string escecf = "\x04\x05\x1A" + Byte(0) + Byte(0) + "\x01" + std::string(3, '\0') + "\x05" + Byte(0) + "12|34";
  unsigned soma = 0;
  for (size_t i = 1; i < escecf.size(); ++i) soma += static_cast<unsigned char>(escecf[i]);
  escecf += Byte(static_cast<int>(soma & 0xFF));
  // NCR: a refusal (CAN) and a packet of command 1 with its sum.
  std::string ncr = "\x01\x01\x01\x03" + Byte(0) + "ABC";
  unsigned soma_ncr = 0;
  for (size_t i = 1; i < ncr.size(); ++i) soma_ncr += static_cast<unsigned char>(ncr[i]);
  ncr += Byte(static_cast<int>(soma_ncr & 0xFF));
  return {Byte(kDaruma) + ":0000000\r",
          Byte(kDaruma) + "::12345678\r\n",
          Byte(kDataRegis) + "\xFE" "abcDADOS\x1A" "x\r",
          Byte(kDataRegis) + "\xFE" "abcLINHA1XX\r\xFE" "abcLINHA2XX\r",
          Byte(kEpson) + epson,
          Byte(kEpsonSemSoma) + "00000000000DC0080304|:|a|b||c",
          Byte(kEscECF) + escecf,
          Byte(kEscECF) + "\x11\x0F\x02\x03\x04\x05",
          Byte(kFiscNET) + "{4;0;ValorInteiro=12;16}",
          Byte(kFiscNET) + "{5;1;NomeTexto=\"a#b\";20}",
          Byte(kNCR) + ncr,
          Byte(kNCR) + "\x18" "xx07",
          Byte(kSwedaSTX) + "\x02" "0001>RELATORIO\x03" "\x02" "0002!110\x03" "\x02" "0003>~3X\x03",
          Byte(kUrano) + "!",
          Byte(kBematech) + Byte(4) + "1234" + Byte(0) + Byte(0),
          Byte(kBematech) + Byte(0xFF) + Byte(0) + Byte(0) + "TEXTO\x03",
          Byte(kBematechMFD) + Byte(0) + Byte(0x80) + Byte(0x08) + Byte(11) + Byte(0),
          Byte(kICash) + "\x00\x00\x02" "01" "RESULTADO\x03" "ab",
          Byte(kICash | 0x80) + "LINHA\x0C" "\x00\x00",
          Byte(kMecaf) + "\x02+0000001\x03",
          Byte(kMecaf) + "\x02-0000033\x03",
          Byte(kSchalter) + Byte(0),
          Byte(kSchalter) + Byte(81),
          Byte(kSchalter | 0x80) + "\x1B" "fDADOS\x01",
          Byte(kYanco) + "\x02" "0001" "01" "00\x03" "ab",
          Byte(kQuattro) + ".+0002DADOS}",
          Byte(kQuattro) + ".-P005}" ,
          Byte(kQuattro) + ".-P0050001}",
          Byte(kQuattro) + ".-0003ERRO:         68}",
          Byte(kSweda) + "lixo.+0002DADOS}",
          Byte(kSweda | 0x80) + ".-P0150001}",
          Byte(kSweda) + ".-0001^TIMEOUT}",
          Byte(kUrano) + "$"};
}
